// TMsBaseData: one numbered data item that every unit of a kind holds, with
// one value block per unit instance of its device. Getters read the block of
// the device's selected instance (filled by the last read); setters store the
// value there and write it through to the unit at once, or mark it pending
// while a delayed write is open.
#pragma once

#include <QDomElement>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/component.h"
#include "datamodel/data_instance.h"
#include "datamodel/ms_types.h"
#include "datamodel/structure.h"

namespace reefdesk {

class TBaseTransformation;
class TKryMsConnection;
class TMsDevice;

// The kind of data an item holds on its units.
enum TDataKind : int { dkSingle = 0, dkVector = 1, dkMatrix = 2 };

// The delayed-write state.
enum TDelayState : int { dsImmediate = 0, dsOpen = 1, dsPending = 2 };

class TMsBaseData : public TComponent {
 public:
  using TTransferEvent = std::function<void(TMsBaseData&, TLoadOperation&)>;

  // Joins device, which then owns the item (see TMsDevice).
  explicit TMsBaseData(std::string name = {}, TMsDevice* device = nullptr);
  ~TMsBaseData() override;

  // ---- Properties -------------------------------------------------------
  TBaseTransformation* GetTransformation() const { return FTransformation; }
  void SetTransformation(TBaseTransformation* transformation);
  bool GetAutoDetectData() const { return FAutoDetectData; }
  void SetAutoDetectData(bool on);  // a change frees all value blocks
  int GetSerialCode() const { return FSerialCode; }
  void SetSerialCode(int code);  // 0..65535
  int GetDataSize() const { return FDataSize; }
  void SetDataSize(int size);  // 1..4, or 1..255 for a structure
  int GetDimX() const { return FDimX; }
  void SetDimX(int columns);  // 1..255
  int GetDimY() const { return FDimY; }
  void SetDimY(int rows);  // 1..255
  bool DataSigned = false;
  std::string MeasureUnit;
  bool GetStructure() const { return FStructure; }
  // A change: true makes an empty layout, false drops it (and a DataSize
  // above 4 becomes 1).
  void SetStructure(bool on);
  // The record layout; may be none while Structure is true.
  TMsStructure* GetStructureData() const { return FStructureData.get(); }
  void SetStructureData(const TMsStructure& layout);  // copies the fields
  bool SingleElementAccess = false;
  bool CanSaveToFile = true;
  bool CanLoadFromFile = true;
  bool ReadOnly = false;
  bool Volatile = false;
  int GetBlockElementAccess() const { return FBlockElementAccess; }
  void SetBlockElementAccess(int elements);  // above 0
  bool GetAllDevicesDelayed() const { return FAllDevicesDelayed; }
  void SetAllDeviceDelayed(bool on);  // ignored while a delayed write is open
  bool AllowIncongrousWrite = false;

  // ---- Events -----------------------------------------------------------
  TTransferEvent OnCustomUploadData;
  TTransferEvent OnCustomDownloadData;
  std::function<void(TMsBaseData&)> OnMissingFileData;
  // (Sender, the Data element, var Operation): the item's description in a
  // configuration file differs from the unit's. loFail refuses the file,
  // loStandard loads what fits, loDone takes the item as loaded unread.
  std::function<void(TMsBaseData&, QDomElement&, TLoadOperation&)> OnLoadChangedDataProperties;

  // ---- Tree -------------------------------------------------------------
  TMsDevice* GetDevice() const { return FDevice; }
  // Leaves the old device's item list and joins the new one's.
  void SetDevice(TMsDevice* device);

  // ---- Run-time state ---------------------------------------------------
  TDataKind GetDataKind() const { return FDataKind; }
  bool GetConvertValues() const { return FConvertValues; }
  void SetConvertValues(bool on) { FConvertValues = on; }
  TDelayState GetDelayState() const { return FDelayState; }
  int GetInstanceCount() const { return static_cast<int>(FInstances.size()); }
  // The record of an instance; none when out of range.
  TDataInstance* GetInstance(int index);
  const TDataInstance* GetInstance(int index) const;

  // ---- Numeric accessors (user units; -1 for an argument that does not apply)
  double GetValue();
  double GetVectorElement(int element);
  double GetMatrixElement(int row, int column);
  double GetField(int field);
  double GetVectorField(int element, int field);
  double GetMatrixField(int row, int column, int field);
  double GetElementOfArrayInStruct(int index, int field, int element, int row);
  void SetValue(double value);
  void SetVectorElement(int element, double value);
  void SetMatrixElement(int row, int column, double value);
  void SetField(int field, double value);
  void SetVectorField(int element, int field, double value);
  void SetMatrixField(int row, int column, int field, double value);
  void SetElementOfArrayInStruct(double value, int index, int field, int element, int row);

  // ---- Text accessors (one byte per character, no code-page conversion)
  std::string GetStringValue();
  void SetStringValue(const std::string& text);
  std::string GetStringElement(int row);
  void SetStringElement(int row, const std::string& text);
  std::string GetStringInStruct(int field, int element, int row);
  void SetStringInStruct(const std::string& text, int field, int element, int row);

  // ---- Queries ----------------------------------------------------------
  int GetDetectedDimensionX();
  int GetDetectedDimensionY();
  bool GetLoaded();
  bool GetDefined();
  bool IsCurrentMemoryAllocated() const;
  // Start of element (row, column) of the selected block; none after an error.
  std::uint8_t* GetMemoryPointer(int column, int row);
  std::int64_t GetEndianData(const std::uint8_t* bytes, int width, bool isSigned) const;
  void SetEndianData(std::uint8_t* bytes, int width, std::int32_t value) const;

  // ---- Storage and transfers --------------------------------------------
  bool AllocateMemory();
  void DeallocateMemory();
  void AddDataInstance();
  void RemoveDataInstance();
  bool UpdateDataInstance();
  bool RealignMemory(bool keepValues);
  bool CheckDefined();
  bool LoadAllData();
  bool LoadCurrentDeviceData();
  bool Download();
  void SetDelayedWrite(bool on);
  // Closes an open delayed write without sending what it collected, for a
  // caller that gave up half way and reads the item back instead; the block
  // keeps the unsent values until that read.
  void DiscardDelayedWrite() { FDelayState = dsImmediate; }
  bool GetDelayedWrite() const { return FDelayState != dsImmediate; }
  bool GetWritePending() const { return FDelayState == dsPending; }
  // Bytes of that instance's block; 0 out of range or without block.
  int GetDataDimension(int instance) const;
  int GetTotalDataDimension() const;
  // The connection of the device's list; false when any link is missing.
  bool RefreshConnectionObject();
  // Largest single transfer to the selected instance.
  int TransferLimit() const;

  // ---- Configuration document (selected instance) -----------------------
  // Fills the item's Data element with its description and values; false
  // when a defined item has no values to write.
  bool WriteData(QDomElement node);
  // Reads the item's Data element into the block and writes the item to the
  // unit; false (after an error report) when the element does not fit.
  bool ReadData(QDomElement node);
  // Fires OnLoadChangedDataProperties with the device's loading flag cleared;
  // preset without a handler.
  TLoadOperation DoLoadChangedDataProperties(QDomElement node, TLoadOperation preset);

  TLoadOperation DoCustomUpload();
  TLoadOperation DoCustomDownload();
  // Fires OnMissingFileData with the device's loading flag cleared, so that
  // setters called by the handler write through.
  void DoMissingDataNode();

  // ---- Event forwarding (through the device to its list) ----------------
  void DoError(TMsComponentErrorCode code, int busError = 0);
  void DoRefresh(TRefreshOperation operation, int param1, int param2);
  bool DoBeforeSetData();
  void DoSetData();

  // Keeps the free notification of transformations in step with the
  // references the item and its fields hold; old is the one just replaced.
  void TransformationReferenceChanged(TBaseTransformation* old);

 protected:
  void Notification(TComponent* removed) override;

 private:
  // Puts the values of a configuration document into the block and must know
  // when a setter refused one.
  friend class TDocumentValueReader;

  enum class TAccess { Read, Write };
  // Where a field access lands: the element start and the field's shape.
  struct TTarget {
    std::uint8_t* Element = nullptr;
    int Offset = 0;
    int Width = 0;
    bool Signed = false;
    TBaseTransformation* Transformation = nullptr;
  };

  // The device; without one the item raises its "missing Device" exception.
  TMsDevice& RequireDevice();
  TDataInstance* SelectedRecord();
  int SelectedIndex() const;
  bool CheckPreliminariDato(int field, TAccess access);
  // repetition: the index within an array field, none for the whole field.
  bool ResolveTarget(int column, int row, int field, std::optional<int> repetition, TAccess access,
                     TTarget& target);
  double ReadTarget(int column, int row, int field, std::optional<int> repetition);
  // False when the value was refused before it reached the block (the
  // refusal is reported as an error); a failed write to the unit is not that.
  bool WriteTarget(double value, int column, int row, int field, std::optional<int> repetition);
  TDataInstance* AllocatedRecordOrError();
  double ExtractAndConvertData(const std::uint8_t* bytes, int width, bool isSigned,
                               TBaseTransformation* transformation);
  // False when the value has no device integer (error 5 reported).
  bool ConvertAndWriteData(double value, std::uint8_t* element, int offset, int width,
                           TBaseTransformation* transformation, int column, int row);
  bool WriteElement(std::uint8_t* element, int length, int column, int row, int selector);
  // Where a text lives: a whole vector, one matrix row or an array field.
  enum class TTextPlace { Vector, MatrixRow, Field };
  // The first byte of the text and its room in characters; none after a
  // failed check or when the place does not hold a text.
  std::uint8_t* TextStart(TTextPlace place, int field, int element, int row, TAccess access,
                          int& room);
  std::string ReadText(TTextPlace place, int field, int element, int row);
  void WriteText(TTextPlace place, const std::string& text, int field, int element, int row);
  // columns: the vector length or row length of the text's record.
  bool SendText(TTextPlace place, std::uint8_t* start, int columns, int field, int element,
                int row);
  // Sizes record from the descriptor of the bus library's current unit;
  // takeShape: this reply sets DataSize, Structure and DataSigned.
  void DetectOnSelectedUnit(TDataInstance& record, bool takeShape);
  // The record of the device's selected instance, sized as the item requires.
  TDataInstance MakeSelectedInstanceRecord();
  void SizeFromProperties(TDataInstance& record);
  void UpdateDataKindFromDimensions();
  bool ReadSelected(TDataInstance& record, int total);
  bool WriteSelected(TDataInstance& record);
  int Selector() const { return FStructure ? 255 : -1; }
  int StructureCount() const;
  bool AnyRecordDefined() const;
  void CopyBigEndianFromBus(TDataInstance& record);

  TMsDevice* FDevice = nullptr;
  TKryMsConnection* FConnection = nullptr;
  TBaseTransformation* FTransformation = nullptr;
  bool FAutoDetectData = false;
  int FSerialCode = 0;
  int FDataSize = 1;
  int FDimX = 1;
  int FDimY = 1;
  bool FStructure = false;
  std::unique_ptr<TMsStructure> FStructureData;
  int FBlockElementAccess = 1;
  bool FAllDevicesDelayed = false;
  TDataKind FDataKind = dkSingle;
  bool FConvertValues = true;
  TDelayState FDelayState = dsImmediate;
  std::vector<TDataInstance> FInstances;
};

}  // namespace reefdesk
