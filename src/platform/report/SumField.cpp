/*
 * Constructs a text item that keeps the name of the field it sums.
 */
#include "platform/report/SumField.h"

namespace lirva::report {

SumField::SumField(QString name, std::string field)
    : TextItem(std::move(name)), m_field(std::move(field))
{
}

} // namespace lirva::report
