/*
 * Builds the graph page by passing TPage the string TabGrafico.
 */
#include "sensorgraph_page.h"

namespace reefdesk {

TSensorGraphPage::TSensorGraphPage(QWidget* parent) : TPage(QStringLiteral("TabGrafico"), parent) {}

void TSensorGraphPage::ResetSensorGraph() {}

}  // namespace reefdesk
