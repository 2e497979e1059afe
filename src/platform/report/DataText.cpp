/*
 * Builds a text item that prints one field of a pipeline.
 */
#include "platform/report/DataText.h"

namespace lirva::report {

DataText::DataText(QString name, std::string field)
    : TextItem(std::move(name)), m_field(std::move(field))
{
}

} // namespace lirva::report
