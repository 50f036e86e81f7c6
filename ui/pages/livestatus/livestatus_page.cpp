#include "livestatus_page.h"

#include <QVBoxLayout>

namespace reefdesk {

TLiveStatusPage::TLiveStatusPage(QWidget* parent)
    : TPage(QStringLiteral("TabData"), parent),
      FPageGridDispositivi(MakeNamed<QTabWidget>("PageGridDispositivi", this)) {
  FPageGridDispositivi->addTab(MakeNamed<QWidget>("TabUDPDosimetriche", nullptr), QString());
  FPageGridDispositivi->addTab(MakeNamed<QWidget>("TabPercentuali", nullptr), QString());
  FPageGridDispositivi->setCurrentIndex(0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageGridDispositivi);
}

}  // namespace reefdesk
