/*
 * Returns translated messages for text that is not a number or not an integer, both under one
 * context, with the bad text filling %1.
 */
#include "platform/ui/ConversionMessages.h"

#include <QCoreApplication>

namespace lirva::ui {

QString notANumberMessage(const QString& text)
{
    return QCoreApplication::translate("lirva::ui::Conversion", "'%1' não é um número válido")
        .arg(text);
}

QString notAnIntegerMessage(const QString& text)
{
    return QCoreApplication::translate("lirva::ui::Conversion",
                                       "'%1' não é um número inteiro válido")
        .arg(text);
}

} // namespace lirva::ui
