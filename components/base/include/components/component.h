// A named component that can ask to be told when another component is
// destroyed. Components refer to each other freely (a data item to its
// transformation, a data list to its connection); free notification clears
// such references before they dangle.
#pragma once

#include <set>
#include <string>

namespace reefdesk {

class TComponent {
 public:
  explicit TComponent(std::string name = {});
  virtual ~TComponent();

  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& name);

  // Asks to be told (through Notification) when watched is destroyed. Either
  // side may be destroyed first; the registration is withdrawn either way.
  void FreeNotification(TComponent* watched);
  void RemoveFreeNotification(TComponent* watched);

 protected:
  // Called while `removed` is being destroyed, for every component that asked
  // to be told. Its derived parts are already gone: use it only as an address.
  virtual void Notification(TComponent* removed);

 private:
  void ForgetWatcher(TComponent* watcher);

  std::string FName;
  std::set<TComponent*> FWatchers;  // told when this component goes
  std::set<TComponent*> FWatched;   // this component is told when they go
};

}  // namespace reefdesk
