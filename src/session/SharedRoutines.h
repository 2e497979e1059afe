#pragma once
// Small server look-ups the windows share, and the selection-list routines
// through which a window hands lists of codes to its stored statements
// (table LIRVA.CLAUSULA_IN, one list per key). Each routine creates its own
// query on "Data_Base", runs one statement and lets the query go; none keeps
// state. Database errors propagate to the caller, except in LogotipoEmpresa.

#include "platform/db/Variant.h"

#include <QImage>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lirva::session {

// A value the selection table cannot hold ("Tipo de dado inválido!").
class InvalidDataType : public std::runtime_error
{
public:
    InvalidDataType() : std::runtime_error("Tipo de dado inválido!") {}
};

// Legal name of a company, a to z raised to upper case; "<Todas>" for a code
// of 0 or less (no statement runs); empty when there is no such company.
std::string NomeEmpresa(double codigoEmpresa);

// The current company's logo; a null image when there is none or when it
// cannot be read (never raises).
QImage LogotipoEmpresa();

// The database user of the session.
std::string UsuarioBanco();

// The session's current company, a Variant of kind Integer (0 when none).
db::Variant EmpresaAtual();

// The server's clock.
db::DateTime DataHoraServidor();

// Deletes every row of a selection list.
void LimpaClausulaIn(int32_t chave);

// Inserts one value into a selection list; its kind decides the column
// (NUMERO, DATA or CARACTER). Other kinds raise InvalidDataType, nothing runs.
void InsereClausulaIn(int32_t chave, const db::Variant& valor);

// Reads the session rows the host left ("*BDE*" names, in n_value order) as
// "name=value" lines each ended by CR LF, the prefix taken out of the names,
// and deletes them.
std::string LeParametrosSessao();

// The text InsereClausulaIn sends for a value: integers in plain decimal,
// floating point in the shortest general form with the library's decimal
// separator, date-times "dd/mm/yyyy" plus " hh:nn:ss" when the time is not
// midnight, text unchanged.
std::string clausulaInText(const db::Variant& valor);

} // namespace lirva::session
