#pragma once
// The texts of the conversion errors a user meets (a company code typed in a
// memo, a page number), in the active language. The error dialog shows them
// as they are.

#include <QString>

namespace lirva::ui {

// "'abc' não é um número válido"
QString notANumberMessage(const QString& text);
// "'1,5' não é um número inteiro válido"
QString notAnIntegerMessage(const QString& text);

} // namespace lirva::ui
