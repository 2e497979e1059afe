/*
 * Helpers that each open their own db::Query for one task: a company's name, the current company's
 * logo and code, the database user, the server's clock, and the LIRVA.CLAUSULA_IN rows grouped by
 * a key. LeParametrosSessao reads the session rows named "*BDE*…" and then deletes them. No state
 * is kept between calls.
 */
#include "session/SharedRoutines.h"

#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

#include <QByteArray>
#include <QString>

namespace lirva::session {

namespace {

constexpr const char* kDatabaseName = "Data_Base";

} // namespace

// A code of zero or below means every company and skips the query. An unknown code gives an empty
// text, which differs from "<Todas>".
std::string NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return "<Todas>";
    db::Query query(kDatabaseName);
    query.addSql("select RAZAO_SOCIAL NOME from LIRVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    query.setParamFloat("empresa", codigoEmpresa);
    query.open();
    if (query.isEmpty())
        return {};
    // Upper case by Unicode's rules: "São João" reads "SÃO JOÃO".
    return QString::fromStdString(query.fieldByName("NOME").asString()).toUpper().toStdString();
}

// The company is the one the server package reports as current. No row, a null column or bytes
// QImage cannot decode all give a null image.
QImage LogotipoEmpresa()
{
    try {
        db::Query query(kDatabaseName);
        query.addSql("SELECT LOGOTIPO FROM LIRVA_FIS.EMPRESA");
        query.addSql(" WHERE CODIGO_EMPRESA = LIRVA.PKG_LIRVA.GET_EMPRESA");
        query.open();
        if (query.isEmpty())
            return {};
        db::Field& logo = query.fieldByName("LOGOTIPO");
        if (logo.isNull())
            return {};
        const std::string bytes = logo.asBytes();
        QImage image;
        if (!image.loadFromData(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))))
            return {};
        // fromRawData does not copy: detach before the bytes go.
        return image.copy();
    } catch (...) {
        // The report prints without a logo rather than failing.
        return {};
    }
}

std::string UsuarioBanco()
{
    db::Query query(kDatabaseName);
    // The quoted alias keeps the column's name as "USER" for fieldByName.
    query.addSql(std::string("select user ") + "\"USER\"" + " from dual");
    query.open();
    return query.fieldByName("USER").asString();
}

db::Variant EmpresaAtual()
{
    db::Query query(kDatabaseName);
    query.addSql("select LIRVA.PKG_LIRVA.Get_Empresa EMPRESA from dual");
    query.open();
    // The value is narrowed to 32 bits.
    return db::Variant::fromInt(int32_t(query.fieldByName("EMPRESA").asInteger()));
}

db::DateTime DataHoraServidor()
{
    db::Query query(kDatabaseName);
    // The time comes from the database server, not the local clock.
    query.addSql(std::string("SELECT SYSDATE ") + "\"Data\"" + " FROM DUAL");
    query.open();
    return query.fieldByName("Data").asDateTime();
}

// Removes every value stored under chave, so a fresh list can be built with InsereClausulaIn.
void LimpaClausulaIn(int32_t chave)
{
    db::Query query(kDatabaseName);
    query.addSql("DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    query.setParamInteger("Chave", chave);
    query.execSql();
}

std::string clausulaInText(const db::Variant& valor)
{
    return db::variantText(valor);
}

void InsereClausulaIn(int32_t chave, const db::Variant& valor)
{
    // The value's kind picks the column: numbers go to NUMERO, dates to DATA and texts to
    // CARACTER. Any other kind throws InvalidDataType before a statement is built. Each column
    // text also closes the column list.
    const char* column = nullptr;
    switch (valor.kind()) {
    case db::VariantKind::SmallInt:
    case db::VariantKind::Integer:
    case db::VariantKind::Single:
    case db::VariantKind::Double:
    case db::VariantKind::Currency:
    case db::VariantKind::Byte:
        column = "NUMERO ) ";
        break;
    case db::VariantKind::DateTime:
        column = "DATA )";
        break;
    case db::VariantKind::String:
    case db::VariantKind::UString:
        column = "CARACTER ) ";
        break;
    default:
        throw InvalidDataType();
    }

    db::Query query(kDatabaseName);
    query.addSql("INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , ");
    query.addSql(column);
    query.addSql("VALUES ( :CHAVE , :DADOS )");
    query.setParamInteger("CHAVE", chave);
    // The server converts the text with the session's national settings.
    query.setParamString("DADOS", clausulaInText(valor));
    query.execSql();
}

std::string LeParametrosSessao()
{
    // Each row becomes "name=c_value" followed by CRLF, in n_value order, with "*BDE*" removed
    // from the name. For example "*BDE*LANG" gives "LANG=…". No rows give an empty text.
    static const std::string prefix = "*BDE*";
    db::Query query("data_base");
    query.addSql("select * from lirva.lirva_session where name like '*BDE*%' order by n_value");
    query.open();
    std::string lines;
    for (query.first(); !query.eof(); query.next()) {
        std::string name = query.fieldByName("name").asString();
        // The search starts again at the same place after each erase, so prefixes that follow one
        // another are all removed.
        for (std::size_t at = name.find(prefix); at != std::string::npos;
             at = name.find(prefix, at))
            name.erase(at, prefix.size());
        lines += name;
        lines += '=';
        lines += query.fieldByName("c_value").asString();
        lines += "\r\n";
    }
    // The rows are consumed: the host writes them anew for the next hand-over.
    query.setSqlText("delete lirva.lirva_session where name like '*BDE*%'");
    query.execSql();
    return lines;
}

} // namespace lirva::session
