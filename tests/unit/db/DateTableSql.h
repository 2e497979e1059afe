#pragma once
// The date-format table (DateTable.h) through SQL on a server's connection:
// TO_DATE with a format, TO_DATE and a text compared with a DATE column under
// the session's format (DD/MM/YYYY, set by the caller), and a text written
// into the selection list's DATE column. Each server runs the same cases; the
// expected date-time is read by the client's date core.

#include "DateTable.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirva::test {

// The date-time a statement gives, as YYYY-MM-DD HH:MM:SS ("NULL" for
// null), or its error; `texts` bind :T and :F.
inline std::string dateThroughSql(const std::string& connection, const std::string& sql,
                                  const std::vector<std::string>& texts = {})
{
    db::Query q(connection);
    q.setSqlText(sql);
    for (std::size_t k = 0; k < texts.size(); ++k)
        q.setParamString(k == 0 ? "T" : "F", texts[k]);
    try {
        q.open();
        return q.field(0).isNull() ? std::string("NULL")
                                   : db::formatIsoDateTime(q.field(0).asDateTime());
    } catch (const db::DatabaseError& e) {
        return std::string(e.what());
    }
}

// A table's expectation in the form dateThroughSql gives.
inline std::string expectedDate(const std::string& wanted)
{
    if (wanted.rfind("ORA-", 0) == 0)
        return wanted;
    const std::optional<db::DateTime> days = db::parseIsoDateTime(wanted);
    return days ? db::formatIsoDateTime(*days) : "bad expectation " + wanted;
}

// An error matches by its ORA code alone.
inline bool sameDate(const std::string& got, const std::string& wanted)
{
    return wanted.rfind("ORA-", 0) == 0 ? got.substr(0, 9) == wanted : got == wanted;
}

inline void runDateTableThroughSql(const std::string& connection)
{
    const std::string clear = "delete lirva.clausula_in where chave = 42";
    const std::string stored = "select data from lirva.clausula_in c where c.chave = 42";
    for (const DateFormatCase& c : kDateFormatTable) {
        const std::string toDate = expectedDate(c.toDate);
        const std::string got =
            dateThroughSql(connection, "select to_date(:t, :f) from dual", {c.text, c.format});
        EXPECT_TRUE(sameDate(got, toDate)) << c.text << " as " << c.format << ": " << got;
        if (std::string_view(c.format) != "DD/MM/YYYY")
            continue;
        const std::string bySession =
            dateThroughSql(connection, "select to_date(:t) from dual", {c.text});
        EXPECT_TRUE(sameDate(bySession, toDate)) << c.text << ": " << bySession;

        const std::string implicit = expectedDate(c.implicit ? c.implicit : c.toDate);
        db::Query remove(connection);
        remove.setSqlText(clear);
        remove.execSql();
        db::Query write(connection);
        write.setSqlText("insert into lirva.clausula_in (chave, data) values (42, :dados)");
        write.setParamString("DADOS", c.text);
        std::string written;
        try {
            write.execSql();
            written = dateThroughSql(connection, stored);
        } catch (const db::DatabaseError& e) {
            written = e.what();
        }
        EXPECT_TRUE(sameDate(written, implicit)) << c.text << " (selection list): " << written;
        if (implicit.rfind("ORA-", 0) == 0)
            continue;
        // A text compared with the DATE column is read as TO_DATE reads it.
        const std::string compared = dateThroughSql(
            connection,
            "select max(data) from lirva.clausula_in c where c.chave = 42 and c.data = " +
                text::quoteLiteral(c.text));
        EXPECT_TRUE(sameDate(compared, toDate)) << c.text << " (compared): " << compared;
    }
    // A value bound as a date is written as it is; an update reads a text
    // as an insert does.
    db::Query remove(connection);
    remove.setSqlText(clear);
    remove.execSql();
    db::Query write(connection);
    write.setSqlText("insert into lirva.clausula_in (chave, data) values (42, :dados)");
    write.setParamDateTime("DADOS", 45354.75);
    write.execSql();
    EXPECT_EQ(dateThroughSql(connection, stored), expectedDate("2024-03-03 18:00:00"));
    db::Query update(connection);
    update.setSqlText("update lirva.clausula_in set data = :dados where chave = 42");
    update.setParamString("DADOS", "03032024");
    update.execSql();
    EXPECT_EQ(dateThroughSql(connection, stored), expectedDate("2024-03-03 00:00:00"));
    update.setParamString("DADOS", "31/04/2024");
    try {
        update.execSql();
        ADD_FAILURE() << "an update took 31/04/2024";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 9), "ORA-01839") << e.what();
    }

    // The empty text is null, with a format and under the session's.
    EXPECT_EQ(dateThroughSql(connection, "select to_date(:t, :f) from dual", {"", "DD/MM/YYYY"}),
              "NULL");
    EXPECT_EQ(dateThroughSql(connection, "select to_date(:t) from dual", {""}), "NULL");
}

} // namespace lirva::test
