// The single-pick lookups driven as a user drives them: typing, Enter,
// clicks, Esc, on a small in-memory table.

#include "../../unit/lookup/MemoryDriver.h"
#include "ModalWindow.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace lirva;
using namespace lirva::lookup;

namespace {

// Rows 1 to 5 by code; row 5 has a NULL description.
const char* const Empresas =
    "SELECT CODIGO_EMPRESA, DESCRICAO FROM empresa ORDER BY CODIGO_EMPRESA";

class LookupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Five companies: two starting with ALFA, one with a quote (doubled in the SQL) and one
        // with no description.
        m_db = testdb::memoryDatabase({
            "CREATE TABLE empresa (CODIGO_EMPRESA INTEGER, DESCRICAO TEXT)",
            "INSERT INTO empresa VALUES (1, 'ALFA COMERCIO'), (2, 'BETA INDUSTRIA'),"
            " (3, 'D''AVILA TRANSPORTES'), (4, 'ALFAMA LTDA'), (5, NULL)",
        });
        // Any exception that reaches the UI handler is kept as text in erros, so a test can assert
        // that none did; the previous handler is kept for TearDown.
        m_anterior = ui::setExceptionHandler(
            [this](std::exception_ptr e) { erros.push_back(ui::exceptionText(e)); });
        // The boxes are read, not shown: a search that finds nothing says so.
        m_interceptor = ui::setMessageInterceptor([this](const ui::MessageRequest& r) {
            // Texts collected here are the fixture's; tests that install their own interceptor
            // restore it before the fixture's.
            avisos << r.text;
            return ui::MsgButton::OK;
        });
    }
    void TearDown() override
    {
        // Restores both handlers in the reverse order of SetUp.
        ui::setMessageInterceptor(m_interceptor);
        ui::setExceptionHandler(m_anterior);
    }

    // Runs the steps once the modal dialog is up, then leaves it to Open.
    static void quandoAberto(QDialog& dialogo, std::function<void()> passos)
    {
        // Whatever the steps left open is cancelled, so Open returns.
        lirva::test::inModal([&dialogo] { return static_cast<QWidget*>(&dialogo); },
                             [passos](QWidget* aberto) {
                                 // The dialog is activated and awaited so key events go to it; a
                                 // failed wait is recorded but the steps still run.
                                 QApplication::setActiveWindow(aberto);
                                 EXPECT_TRUE(QTest::qWaitForWindowActive(aberto));
                                 passos();
                             });
    }

    // Clicks a column title of the grid, as a person sorts.
    static void clicaTitulo(QTableView* grade, int coluna)
    {
        // sectionViewportPosition gives the section's left edge in viewport coordinates; adding
        // half its size clicks the middle of the title.
        QHeaderView* titulos = grade->horizontalHeader();
        QTest::mouseClick(
            titulos->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2,
                   titulos->height() / 2));
    }
    // Six pixels from the left at mid height falls on a button's face or a radio button's mark.
    static void clica(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
    }

    // Types a text key by key, letters outside ASCII included.
    static void digitaTexto(QWidget* alvo, const QString& texto)
    {
        // ASCII letters go through keyClick; others are sent as Qt::Key_unknown carrying the
        // character as text, so "Ã" arrives as typed text.
        for (const QChar c : texto) {
            if (c.unicode() < 128)
                QTest::keyClick(alvo, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    // The combo's entries in order, for comparing whole lists.
    static QStringList itens(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    // The in-memory database, held for the whole test.
    std::unique_ptr<db::Database> m_db;
    QStringList erros;
    QStringList avisos;
    // Handlers in place before SetUp, put back in TearDown.
    ui::ExceptionHandler m_anterior;
    ui::MessageInterceptor m_interceptor;
};

TEST_F(LookupDialogTest, OneRowFoundConfirmsAtOnce)
{
    TF_PesquisaGlobal5 dialogo;
    bool abertoDepois = true;
    quandoAberto(dialogo, [&] {
        // "Contendo" on DESCRICAO, as the income statement window asks.
        EXPECT_EQ(dialogo.ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(dialogo.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(QApplication::focusWidget(), dialogo.Word_Search);
        QTest::keyClicks(dialogo.Word_Search, "beta");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        // Read right after Enter: a search that finds exactly one row has already closed the
        // dialog.
        abertoDepois = dialogo.isVisible();
    });
    const db::Variant valor = dialogo.Open(Empresas, 1, 2, 3, pgWordSearch);
    EXPECT_FALSE(abertoDepois);
    // Result column 1 of the only match, BETA INDUSTRIA, is code 2.
    EXPECT_EQ(valor, db::Variant::fromInt64(2));
    EXPECT_TRUE(erros.isEmpty());
    // The query is closed once Open has returned.
    EXPECT_FALSE(dialogo.Query.active());
}

// "alfa" matches ALFA COMERCIO (1) and ALFAMA LTDA (4): the dialog stays, the grid gets the focus
// on row 0, and Down then Enter returns 4.
TEST_F(LookupDialogTest, SeveralRowsLeaveTheCursorOnTheFirstAndEnterInTheGridConfirms)
{
    TF_PesquisaGlobal5 dialogo;
    quandoAberto(dialogo, [&] {
        QTest::keyClicks(dialogo.Word_Search, "alfa");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        ASSERT_TRUE(dialogo.isVisible());
        EXPECT_EQ(dialogo.Query.recordCount(), 2);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.DBGrid1);
        EXPECT_EQ(dialogo.DBGrid1->currentIndex().row(), 0);
        // Down to the second row, then Enter confirms it.
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialogo.Open(Empresas, 1, 2, 3, pgWordSearch), db::Variant::fromInt64(4));
}

// "joao" finds "São João"; a word that finds nothing says so and leaves the
// focus in the search box, where Enter in the empty grid does not close.
TEST_F(LookupDialogTest, AccentsAndCaseAreIgnoredAndNothingFoundIsSaid)
{
    db::Query insere;
    // A sixth row with accents, so the count label starts at 6 and every spelling below has one
    // target.
    insere.setSqlText("INSERT INTO empresa VALUES (6, 'DISTRIBUIDORA São João')");
    insere.execSql();
    QStringList mensagens;
    const ui::MessageInterceptor anterior =
        ui::setMessageInterceptor([&mensagens](const ui::MessageRequest& r) {
            mensagens << r.text;
            return ui::MsgButton::OK;
        });
    TF_PesquisaGlobal5 dialogo;
    // Three spellings on the same dialog; each must reach row 6 alone, which confirms at once.
    for (const char* palavra : {"joao", "JOÃO", "João"}) {
        quandoAberto(dialogo, [&] {
            EXPECT_EQ(dialogo.lblContagem->text(), "6 registros");
            QTest::keyClicks(dialogo.Word_Search, "xyz");
            QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
            EXPECT_EQ(mensagens, QStringList{"Nenhum registro encontrado"});
            mensagens.clear();
            EXPECT_EQ(dialogo.lblContagem->text(), "0 registros");
            EXPECT_EQ(QApplication::focusWidget(), dialogo.Word_Search);
            // The word that found nothing stays selected, so typing replaces it.
            EXPECT_EQ(dialogo.Word_Search->selectedText(), "xyz");
            // A click in the empty grid moves the focus there; Enter on no row neither closes nor
            // warns.
            QTest::mouseClick(dialogo.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            EXPECT_EQ(QApplication::focusWidget(), dialogo.DBGrid1);
            QTest::keyClick(dialogo.DBGrid1, Qt::Key_Return);
            ASSERT_TRUE(dialogo.isVisible());
            EXPECT_TRUE(mensagens.isEmpty());
            QTest::mouseClick(dialogo.Word_Search, Qt::LeftButton);
            // Selecting the leftover "xyz" lets the typed word replace it.
            dialogo.Word_Search->selectAll();
            digitaTexto(dialogo.Word_Search, QString::fromUtf8(palavra));
            QTest::keyClick(dialogo.Word_Search, Qt::Key_Return); // one row: confirmed
        });
        EXPECT_EQ(dialogo.Open(Empresas, 1, 2, 3, pgWordSearch), db::Variant::fromInt64(6))
            << palavra;
    }
    // The fixture's interceptor comes back before the test ends.
    ui::setMessageInterceptor(anterior);
    EXPECT_TRUE(erros.isEmpty());
}

// Readable titles, and the sort column marked in its title.
TEST_F(LookupDialogTest, TitlesReadAsWordsAndTheSortColumnIsMarked)
{
    TF_PesquisaGlobal5 dialogo;
    quandoAberto(dialogo, [&] {
        QHeaderView* titulos = dialogo.DBGrid1->horizontalHeader();
        // Column names are shown as words: CODIGO_EMPRESA reads "Código empresa".
        EXPECT_EQ(dialogo.DataSource1->headerData(0, Qt::Horizontal).toString(), "Código empresa");
        // The order field passed to Open sets the initial sort mark on column 0.
        EXPECT_EQ(titulos->sortIndicatorSection(), 0);
        EXPECT_TRUE(titulos->isSortIndicatorShown());
        clicaTitulo(dialogo.DBGrid1, 1);
        EXPECT_EQ(titulos->sortIndicatorSection(), 1);
        // A title click appends an ORDER BY line on that column as the query's last line, and the
        // row count stays 5.
        EXPECT_EQ(dialogo.Query.sql().back(), "ORDER BY \"DESCRICAO\"");
        EXPECT_EQ(dialogo.lblContagem->text(), "5 registros");
    });
    dialogo.Open(Empresas, 1, 2, 3, pgWordSearch, "CODIGO_EMPRESA");
}

TEST_F(LookupDialogTest, CancelReturnsNullEvenWithARowUnderTheCursor)
{
    TF_PesquisaGlobal5 dialogo;
    quandoAberto(dialogo, [&] {
        QTest::keyClicks(dialogo.Word_Search, "a");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        // "a" matches several rows, so the grid holds a current row that Escape must still
        // discard.
        ASSERT_GT(dialogo.Query.recordCount(), 1);
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogo.Open(Empresas, 1, 2, 3, pgWordSearch).isNull());

    // Confirming an empty grid gives Null too.
    quandoAberto(dialogo, [&] {
        // The word from the previous Open is still in the box, so it is cleared first.
        dialogo.Word_Search->clear();
        QTest::keyClicks(dialogo.Word_Search, "nada disso");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        EXPECT_EQ(dialogo.Query.recordCount(), 0);
        // The warning goes to the fixture's interceptor, since this test installs none of its own.
        EXPECT_EQ(avisos, QStringList{"Nenhum registro encontrado"});
        clica(dialogo.B_OK);
    });
    EXPECT_TRUE(dialogo.Open(Empresas, 1, 2, 3, pgWordSearch).isNull());
}

TEST_F(LookupDialogTest, QuoteInTheSearchWord)
{
    TF_PesquisaGlobal5 dialogo;
    quandoAberto(dialogo, [&] {
        QTest::keyClicks(dialogo.Word_Search, "d'avila");
        // The search button with a quoted word finds the one D'AVILA row, code 3, and raises
        // nothing.
        clica(dialogo.B_Localiza);
    });
    EXPECT_EQ(dialogo.Open(Empresas, 1, 2, 3, pgWordSearch), db::Variant::fromInt64(3));
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(dialogo.Query.sql()[1], Empresas); // the caller's text untouched
}

TEST_F(LookupDialogTest, RowidColumnIsHiddenNotOfferedAndCounted)
{
    TF_PesquisaGlobal5 dialogo;
    const std::string sql = "SELECT rowid AS ROWID, CODIGO_EMPRESA, DESCRICAO FROM empresa";
    quandoAberto(dialogo, [&] {
        // ROWID is neither listed in the field combo nor shown in the grid, yet the column numbers
        // given to Open count it.
        EXPECT_EQ(itens(dialogo.ComboBox1), (QStringList{"Código empresa", "Descrição"}));
        // DefaultField 2 counts ROWID: the first column after it.
        EXPECT_EQ(dialogo.ComboBox1->currentText(), "Código empresa");
        EXPECT_TRUE(dialogo.DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(dialogo.DBGrid1->isColumnHidden(1));
        // The column stays hidden after a title sort re-runs the query.
        clicaTitulo(dialogo.DBGrid1, 2);
        EXPECT_EQ(dialogo.Query.sql().back(), "ORDER BY \"DESCRICAO\"");
        EXPECT_TRUE(dialogo.DBGrid1->isColumnHidden(0));
        QTest::keyClicks(dialogo.Word_Search, "3");
        // Typing into the combo selects the entry that matches.
        QTest::keyClicks(dialogo.ComboBox2, "="); // the list finds the typed entry
        EXPECT_EQ(dialogo.ComboBox2->currentText(), "=");
        clica(dialogo.RadioIdentico);
        EXPECT_TRUE(dialogo.RadioIdentico->isChecked());
        // Back into the search box: Enter there searches (on the option it would confirm).
        QTest::mouseClick(dialogo.Word_Search, Qt::LeftButton);
        // Enter in the box searches; "3" with "=" on the code finds one row, which confirms.
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
    });
    // ResultField 1 returns the ROWID value itself.
    EXPECT_EQ(dialogo.Open(sql, 1, 2, 4, pgWordSearch), db::Variant::fromInt64(3));

    // The other dialog shows and offers ROWID like any column.
    TF_PesquisaGlobal2 outro;
    quandoAberto(outro, [&] {
        EXPECT_EQ(itens(outro.ComboBox1), (QStringList{"Rowid", "Código empresa", "Descrição"}));
        EXPECT_FALSE(outro.DBGrid1->isColumnHidden(0));
    });
    outro.Open(sql, 1, 2, 1, pgWordSearch);
}

TEST_F(LookupDialogTest, SearchButtonFollowsTheBoxButEnterAndF3SearchAnyway)
{
    TF_PesquisaGlobal5 dialogo;
    quandoAberto(dialogo, [&] {
        dialogo.Word_Search->clear();
        // With the box empty the search button is disabled.
        EXPECT_FALSE(dialogo.B_Localiza->isEnabled());
        // "Contendo" with nothing typed lists every row whose column is not null.
        QTest::keyClick(dialogo.Word_Search, Qt::Key_F3);
        // Four and not five: row 5's NULL description is excluded.
        EXPECT_EQ(dialogo.Query.recordCount(), 4);
        QTest::keyClicks(dialogo.Word_Search, "x");
        // Any typed text enables the button again.
        EXPECT_TRUE(dialogo.B_Localiza->isEnabled());
    });
    dialogo.Open(Empresas, 1, 2, 3, pgWordSearch);
}

TEST_F(LookupDialogTest, SortKeepsTheConditionAndTheWordSurvivesToTheNextOpen)
{
    TF_PesquisaGlobal5 dialogo;
    quandoAberto(dialogo, [&] {
        QTest::keyClicks(dialogo.Word_Search, "a");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        // Sort by description: the search condition stays.
        clicaTitulo(dialogo.DBGrid1, 1);
        // The sort re-runs with the search condition: the four non-null descriptions all contain
        // "a", in order ALFA COMERCIO (1), ALFAMA LTDA (4).
        EXPECT_EQ(dialogo.Query.recordCount(), 4);
        EXPECT_EQ(dialogo.Query.valueAt(0, 0), db::Variant::fromInt64(1));
        EXPECT_EQ(dialogo.Query.valueAt(1, 0), db::Variant::fromInt64(4));
    });
    // The steps end without confirming, so this Open is cancelled and returns Null.
    EXPECT_TRUE(dialogo.Open(Empresas, 1, 2, 3, pgWordSearch).isNull());

    quandoAberto(dialogo, [&] {
        EXPECT_EQ(dialogo.Word_Search->text(), "a");
        EXPECT_EQ(dialogo.Word_Search->selectedText(), "a");
        // On reopening, the word is kept and selected but the grid shows all five rows.
        EXPECT_EQ(dialogo.Query.recordCount(), 5); // the grid starts unfiltered
    });
    dialogo.Open(Empresas, 1, 2, 3, pgWordSearch);
}

TEST_F(LookupDialogTest, SingleStyleAndOrderField)
{
    TF_PesquisaGlobal5 dialogo;
    quandoAberto(dialogo, [&] {
        // In the pgSingle style the search panel and button are hidden and the grid starts with
        // the focus.
        EXPECT_FALSE(dialogo.Panel1->isVisible());
        EXPECT_FALSE(dialogo.B_Localiza->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dialogo.DBGrid1);
        // Ordered by description, nulls last as the server orders them.
        EXPECT_EQ(dialogo.Query.valueAt(0, 0), db::Variant::fromInt64(1));
        // The order field's surrounding spaces are trimmed before it becomes the ORDER BY.
        EXPECT_EQ(dialogo.Query.sql().back(), "ORDER BY \"DESCRICAO\"");
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_F3); // no search in this style
        // The statement still has the same number of lines, so F3 ran no new query.
        EXPECT_EQ(dialogo.Query.sql().size(), 6u);
        const QRect celula = dialogo.DBGrid1->visualRect(dialogo.DataSource1->index(1, 1));
        QTest::mouseClick(dialogo.DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
        // Row 1 in description order is ALFAMA LTDA, and result column 2 returns that description.
        QTest::mouseDClick(dialogo.DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
    });
    const std::string sql =
        "SELECT CODIGO_EMPRESA, DESCRICAO FROM empresa WHERE DESCRICAO IS NOT NULL";
    EXPECT_EQ(dialogo.Open(sql, 2, 0, 0, pgSingle, "  DESCRICAO "),
              db::Variant::fromString("ALFAMA LTDA"));
}

TEST_F(LookupDialogTest, SecondDialogStaysOpenOnOneRow)
{
    // TF_PesquisaGlobal2 keeps the dialog open even for one match; Enter in the grid confirms it.
    TF_PesquisaGlobal2 dialogo;
    quandoAberto(dialogo, [&] {
        EXPECT_EQ(dialogo.ComboBox2->currentText(), "Contendo");
        QTest::keyClicks(dialogo.Word_Search, "beta");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dialogo.isVisible());
        EXPECT_EQ(dialogo.Query.recordCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.DBGrid1);
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialogo.Open(Empresas, 2, 2, 1, pgWordSearch),
              db::Variant::fromString("BETA INDUSTRIA"));
}

TEST_F(LookupDialogTest, SizedForTitlesAndContents)
{
    // Long titles and contents, as the company statement has them.
    m_db.reset();
    m_db = testdb::memoryDatabase({
        "CREATE TABLE empresa (CODIGO_EMPRESA INTEGER, DESCRICAO TEXT, RAZAO_SOCIAL TEXT)",
        "INSERT INTO empresa VALUES (1, 'Distribuidora São João de Meriti',"
        " 'São João Comércio de Alimentos Ltda'),"
        " (2, 'Beta', 'Beta Indústria e Comércio S.A.')",
    });
    TF_PesquisaGlobal5 dialogo;
    // The dialog starts at 200 × 150 and must widen itself to fit its columns.
    dialogo.resize(200, 150); // smaller than anything it shows
    quandoAberto(dialogo, [&] {
        QTableView* grade = dialogo.DBGrid1;
        QHeaderView* titulos = grade->horizontalHeader();
        const QFontMetrics fm(grade->font());
        int total = 0;
        for (int c = 0; c < 3; ++c) {
            const QString titulo = dialogo.DataSource1->headerData(c, Qt::Horizontal).toString();
            // Every title and every cell must fit its column, and all three columns together must
            // fit the viewport.
            EXPECT_GE(titulos->sectionSize(c),
                      QFontMetrics(titulos->font()).horizontalAdvance(titulo))
                << titulo.toStdString() << ": the title is not cut";
            for (int r = 0; r < 2; ++r) {
                const QString texto = dialogo.DataSource1->index(r, c).data().toString();
                EXPECT_GE(grade->columnWidth(c), fm.horizontalAdvance(texto))
                    << texto.toStdString() << ": the contents are not cut";
            }
            total += grade->columnWidth(c);
        }
        // Every column within the window: no sideways scrolling.
        EXPECT_LE(total, grade->viewport()->width());
        // The search box must be at least 200 pixels wide.
        EXPECT_GE(dialogo.Word_Search->width(), 200);
        // The confirming gestures on a row: a double click.
        const QRect celula = grade->visualRect(dialogo.DataSource1->index(1, 2));
        // The cell on row 1 must be visible before it is clicked; the double click confirms code
        // 2.
        ASSERT_TRUE(grade->viewport()->rect().contains(celula.center()));
        // A double click begins with a click.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    });
    EXPECT_EQ(dialogo.Open("SELECT CODIGO_EMPRESA, DESCRICAO, RAZAO_SOCIAL FROM empresa", 1, 2, 3,
                           pgWordSearch),
              db::Variant::fromInt64(2));
}

TEST_F(LookupDialogTest, RefusedStatementRaisesFromOpenBeforeTheWindowShows)
{
    TF_PesquisaGlobal5 dialogo;
    // The statement is refused while Open runs, so it throws before the dialog is shown and no
    // steps are needed.
    EXPECT_THROW(dialogo.Open("SELECT * FROM nao_existe", 1, 1, 1, pgWordSearch),
                 db::DatabaseError);
    EXPECT_FALSE(dialogo.isVisible());
}

TEST_F(LookupDialogTest, WordSearchDialogWithItsParameterAndResults)
{
    TF_PesquisaGlobal dialogo;
    // TF_PesquisaGlobal takes its statement and ResultField directly, and fills the :WordSearch
    // parameter from the box.
    dialogo.Query.setSqlText("SELECT CODIGO_EMPRESA, DESCRICAO FROM empresa"
                             " WHERE upper(DESCRICAO) LIKE :WordSearch");
    dialogo.ResultField = 1;
    dialogo.WordSearch = true;
    quandoAberto(dialogo, [&] {
        EXPECT_TRUE(dialogo.Word_Search->text().isEmpty());
        // An empty box gives "%%", and upper(NULL) never matches it, so four rows and not five.
        EXPECT_EQ(dialogo.Query.param("WordSearch"), db::Variant::fromString("%%"));
        EXPECT_EQ(dialogo.Query.recordCount(), 4);
        clica(dialogo.RadioButton2);
        ASSERT_TRUE(dialogo.RadioButton2->isChecked());
        QTest::mouseClick(dialogo.Word_Search, Qt::LeftButton);
        QTest::keyClicks(dialogo.Word_Search, "alfa");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        // RadioButton2 makes the word a prefix, in upper case: "alfa" becomes "ALFA%".
        EXPECT_EQ(dialogo.Query.param("WordSearch"), db::Variant::fromString("ALFA%"));
        EXPECT_EQ(dialogo.Query.recordCount(), 2);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.DBGrid1);
        // Title clicks alternate ascending and descending.
        clicaTitulo(dialogo.DBGrid1, 1);
        EXPECT_EQ(dialogo.Query.valueAt(0, 0), db::Variant::fromInt64(1));
        clicaTitulo(dialogo.DBGrid1, 1);
        // The second click on the same title sorts descending, putting code 4 first while the
        // parameter stays.
        EXPECT_EQ(dialogo.Query.valueAt(0, 0), db::Variant::fromInt64(4));
        EXPECT_EQ(dialogo.Query.param("WordSearch"), db::Variant::fromString("ALFA%"));
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialogo.Open(), db::Variant::fromInt64(4));
    // GetResults reads other columns of the confirmed row: column 2 is its description.
    EXPECT_EQ(dialogo.GetResults(2), db::Variant::fromString("ALFAMA LTDA"));

    // A cancelled Open leaves the last results as they were.
    quandoAberto(dialogo, [&] { QTest::keyClick(dialogo.DBGrid1, Qt::Key_Escape); });
    // A cancelled Open returns Null and leaves GetResults on the row from the last confirmed Open.
    EXPECT_TRUE(dialogo.Open().isNull());
    EXPECT_EQ(dialogo.GetResults(1), db::Variant::fromInt64(4));
}

// The title-click handler, reached as the grid's header reaches it.
struct PesquisaExposta : TF_PesquisaGlobal
{
    using TF_PesquisaGlobal::DBGrid1TitleClick;
};

TEST_F(LookupDialogTest, WordSearchDialogRestoresARefusedSort)
{
    PesquisaExposta dialogo;
    dialogo.Query.setSqlText("SELECT CODIGO_EMPRESA FROM empresa");
    // WordSearch false hides the search panel.
    dialogo.WordSearch = false;
    QStringList mensagens;
    const ui::MessageInterceptor antes =
        ui::setMessageInterceptor([&](const ui::MessageRequest& r) {
            mensagens << r.text;
            return ui::MsgButton::OK;
        });
    quandoAberto(dialogo, [&] {
        EXPECT_FALSE(dialogo.Panel1->isVisible());
        // A name the statement has no column for: the server refuses the sort.
        EXPECT_FALSE(ui::guard([&] { dialogo.DBGrid1TitleClick("SEM_COLUNA"); }));
        // After the refusal the original statement is back, ending in a newline, and the query
        // runs again with its five rows.
        EXPECT_EQ(dialogo.Query.sqlText(), "SELECT CODIGO_EMPRESA FROM empresa\n");
        EXPECT_TRUE(dialogo.Query.active());
        EXPECT_EQ(dialogo.DataSource1->rowCount(), 5);
    });
    dialogo.Open();
    ui::setMessageInterceptor(antes);
    // The refused sort is reported once, as a message box and not through the exception handler.
    EXPECT_EQ(mensagens, QStringList{"Erro no filtro!"});
    EXPECT_TRUE(erros.isEmpty()); // ended silently
}

} // namespace
