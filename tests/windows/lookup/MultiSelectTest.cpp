// The multi-select lookup driven as a user drives it: ticks by click and by
// Space, the three tick buttons, the "Ativos"/"Inativos" boxes, typing and
// Enter, Esc, on a small in-memory table of materials.

#include "../../unit/lookup/MemoryDriver.h"
#include "ModalWindow.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable lists in failure messages.
void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

using namespace lirva;
using namespace lirva::lookup;

namespace {

// SEL first, the active flag last. Material 3 comes ticked; material 5 has
// a SEL of 2, which counts as not ticked.
const char* const Materiais = "SELECT SEL, CODIGO, DESCRICAO, ATIVO FROM material ORDER BY CODIGO";
const char* const MateriaisSemSel = "SELECT CODIGO, DESCRICAO, ATIVO FROM material ORDER BY CODIGO";

class MultiSelectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = testdb::memoryDatabase({
            "CREATE TABLE material (SEL INTEGER, CODIGO INTEGER, DESCRICAO TEXT, ATIVO INTEGER)",
            "INSERT INTO material VALUES (0, 1, 'PARAFUSO', 1), (0, 2, 'PORCA', 1),"
            " (1, 3, 'ARRUELA', 0), (0, 4, 'PREGO', 1), (2, 5, 'REBITE', 0)",
        });
        m_handler = ui::setExceptionHandler(
            [this](std::exception_ptr e) { erros.push_back(ui::exceptionText(e)); });
        m_interceptor = ui::setMessageInterceptor([this](const ui::MessageRequest& r) {
            mensagens.push_back(r.text);
            return ui::MsgButton::OK;
        });
    }
    void TearDown() override
    {
        ui::setExceptionHandler(m_handler);
        ui::setMessageInterceptor(m_interceptor);
    }

    void multipla(const std::string& sql = Materiais)
    {
        TParametrosPesquisa& p = dialogo.parametrosPesquisa;
        p.Sql = sql;
        p.ResultField = 1;
        p.DefaultField = 2;
        p.DefaultOperator = 3;
        p.utilizaMultiplasSelecao = true;
    }

    // Runs the steps once the modal dialog is up (its search on show done),
    // then leaves it to Open; whatever the steps left open is cancelled.
    std::optional<QStringList> abre(std::function<void()> passos)
    {
        bool rodou = false;
        lirva::test::inModal([this] { return static_cast<QWidget*>(&dialogo); },
                             [&](QWidget* aberto) {
                                 QApplication::setActiveWindow(aberto);
                                 EXPECT_TRUE(QTest::qWaitForWindowActive(aberto));
                                 rodou = true;
                                 passos();
                             });
        auto resultado = dialogo.Open();
        EXPECT_TRUE(rodou);
        return resultado;
    }

    // The codes the grid shows, top to bottom.
    QStringList codigos() const
    {
        QStringList out;
        const QAbstractItemModel* m = dialogo.cxGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out;
    }
    // The codes of the ticked rows, top to bottom.
    QStringList marcados() const
    {
        QStringList out;
        const QAbstractItemModel* m = dialogo.cxGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                out << m->index(r, 1).data().toString();
        return out;
    }
    QPoint centro(int linha, int coluna) const
    {
        return dialogo.cxGrid1->visualRect(dialogo.cxGrid1->model()->index(linha, coluna)).center();
    }
    void clica(int linha, int coluna)
    {
        QTest::mouseClick(dialogo.cxGrid1->viewport(), Qt::LeftButton, {}, centro(linha, coluna));
    }

    std::unique_ptr<db::Database> m_db;
    TF_PesquisaGlobal5Report dialogo;
    QStringList erros;
    QStringList mensagens;
    ui::ExceptionHandler m_handler;
    ui::MessageInterceptor m_interceptor;
};

TEST_F(MultiSelectTest, TicksByClickAndSpaceReturnTheirCodesInTheQuerysOrder)
{
    multipla();
    const auto resultado = abre([&] {
        // The search on show keeps the active materials; none is ticked.
        EXPECT_EQ(codigos(), QStringList({"1", "2", "4"}));
        EXPECT_TRUE(marcados().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), dialogo.Word_Search);
        // The grid sorted by description, descending: PREGO, PORCA, PARAFUSO.
        QHeaderView* cabecalho = dialogo.cxGrid1->horizontalHeader();
        const int x = cabecalho->sectionViewportPosition(2) + cabecalho->sectionSize(2) / 2;
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        ASSERT_EQ(codigos(), QStringList({"4", "2", "1"}));
        // A click in the tick column ticks PREGO; Space on PARAFUSO ticks it
        // from another column, and again unticks it, and again ticks it.
        clica(0, 0);
        clica(2, 2);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(dialogo.cxGrid1, Qt::Key_Space);
        EXPECT_EQ(marcados(), QStringList({"4", "1"}));
        // A click in a display column changes nothing.
        clica(1, 2);
        EXPECT_EQ(marcados(), QStringList({"4", "1"}));
        QTest::mouseClick(dialogo.B_OK, Qt::LeftButton);
    });
    ASSERT_TRUE(resultado);
    EXPECT_EQ(*resultado, QStringList({"1", "4"}));
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_FALSE(dialogo.Query.active());

    // The ticks lived in the query only: the table is as it was.
    db::Query q;
    q.setSqlText("SELECT group_concat(SEL, ',') FROM material");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "0,0,1,0,2");
}

TEST_F(MultiSelectTest, SelectAllClearAllAndInvert)
{
    multipla();
    const auto resultado = abre([&] {
        // Both states: every material, ARRUELA ticked by the statement.
        QTest::mouseClick(dialogo.chkInativos, Qt::LeftButton);
        ASSERT_EQ(codigos(), QStringList({"1", "2", "3", "4", "5"}));
        EXPECT_EQ(marcados(), QStringList({"3"}));
        dialogo.cxGrid1->setFocus();
        QTest::keyClick(dialogo.cxGrid1, Qt::Key_Down);
        const int linha = dialogo.cxGrid1->currentIndex().row();

        QTest::mouseClick(dialogo.b_SelecionarTodos, Qt::LeftButton);
        EXPECT_EQ(marcados(), QStringList({"1", "2", "3", "4", "5"}));
        QTest::mouseClick(dialogo.b_DesmarcarTodos, Qt::LeftButton);
        EXPECT_TRUE(marcados().isEmpty());
        // The cursor went back to where it was.
        EXPECT_EQ(dialogo.cxGrid1->currentIndex().row(), linha);
    });
    EXPECT_FALSE(resultado); // cancelled

    multipla();
    const auto invertidos = abre([&] {
        QTest::mouseClick(dialogo.chkInativos, Qt::LeftButton);
        // 0 becomes 1, 1 becomes 0, and REBITE's 2 becomes 0.
        QTest::mouseClick(dialogo.b_InverterSelecao, Qt::LeftButton);
        EXPECT_EQ(marcados(), QStringList({"1", "2", "4"}));
        QTest::mouseClick(dialogo.b_InverterSelecao, Qt::LeftButton);
        EXPECT_EQ(marcados(), QStringList({"3", "5"}));
        QTest::mouseClick(dialogo.b_DesmarcarTodos, Qt::LeftButton);
        dialogo.cxGrid1->setFocus();
        QTest::keyClick(dialogo.cxGrid1, Qt::Key_Return); // OK with nothing ticked
    });
    ASSERT_TRUE(invertidos);
    EXPECT_TRUE(invertidos->isEmpty());
}

TEST_F(MultiSelectTest, ActiveFilterInEachStateKeepsTheTicks)
{
    multipla();
    const auto resultado = abre([&] {
        ASSERT_TRUE(dialogo.pnlAtivo->isVisible());
        EXPECT_TRUE(dialogo.chkAtivos->isChecked());
        EXPECT_FALSE(dialogo.chkInativos->isChecked());
        clica(0, 0);
        EXPECT_EQ(marcados(), QStringList({"1"}));

        struct Caso
        {
            QCheckBox* clique;
            QStringList linhas;
        };
        const Caso casos[] = {
            {dialogo.chkInativos, {"1", "2", "3", "4", "5"}}, // both
            {dialogo.chkAtivos, {"3", "5"}},                  // inactive only
            {dialogo.chkAtivos, {"1", "2", "3", "4", "5"}},   // both again
            {dialogo.chkInativos, {"1", "2", "4"}},           // active only
        };
        for (const Caso& caso : casos) {
            QTest::mouseClick(caso.clique, Qt::LeftButton);
            EXPECT_EQ(codigos(), caso.linhas) << caso.clique->objectName().toStdString();
        }
        // Every search read the rows anew; the tick came back with its row.
        EXPECT_EQ(marcados(), QStringList({"1"}));

        // Neither state: a message, the rows stay as they were and so does
        // the box that was cleared.
        QTest::mouseClick(dialogo.chkAtivos, Qt::LeftButton);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_EQ(mensagens[0], "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        EXPECT_EQ(codigos(), QStringList({"1", "2", "4"}));
        EXPECT_TRUE(dialogo.chkAtivos->isChecked());
        EXPECT_FALSE(dialogo.chkInativos->isChecked());
        QTest::mouseClick(dialogo.chkInativos, Qt::LeftButton);
        QTest::mouseClick(dialogo.chkAtivos, Qt::LeftButton); // inactive only
        QTest::mouseClick(dialogo.chkInativos, Qt::LeftButton);
        ASSERT_EQ(mensagens.size(), 2);
        EXPECT_TRUE(dialogo.chkInativos->isChecked());
        EXPECT_FALSE(dialogo.chkAtivos->isChecked());
        // A search that hides the ticked row: OK still returns it, after the
        // statement's own tick (3) the user saw.
        EXPECT_EQ(codigos(), QStringList({"3", "5"}));
        QTest::mouseClick(dialogo.B_OK, Qt::LeftButton);
    });
    ASSERT_TRUE(resultado);
    EXPECT_EQ(*resultado, QStringList({"3", "1"}));
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(MultiSelectTest, HiddenStateBoxesListActiveRowsOnly)
{
    multipla();
    dialogo.parametrosPesquisa.EscondeCheckAtivoInativo = true;
    abre([&] {
        EXPECT_TRUE(dialogo.pnlAtivo->isVisible());
        EXPECT_FALSE(dialogo.chkAtivos->isVisible());
        EXPECT_FALSE(dialogo.chkInativos->isVisible());
        EXPECT_EQ(codigos(), QStringList({"1", "2", "4"}));
        // The searchable columns leave out SEL and the active flag.
        QStringList campos;
        for (int i = 0; i < dialogo.ComboBox1->count(); ++i)
            campos << dialogo.ComboBox1->itemText(i);
        // Titled for a person, searched by the column's name.
        EXPECT_EQ(campos, QStringList({"Código", "Descrição"}));
        EXPECT_EQ(dialogo.ComboBox1->currentData().toString(), "DESCRICAO");
        EXPECT_EQ(dialogo.cxGrid1->model()->headerData(2, Qt::Horizontal).toString(), "Descrição");
        EXPECT_EQ(dialogo.ComboBox2->currentText(), "Contendo");
        // The tick column, two display columns; the active column is not shown.
        for (int c = 0; c < 11; ++c)
            EXPECT_EQ(dialogo.cxGrid1->isColumnHidden(c), c > 2) << c;
    });
}

TEST_F(MultiSelectTest, OneRowLeftReturnsTheWholeRow)
{
    struct Caso
    {
        const char* nome;
        bool multipla;
        const char* palavra;
        QStringList esperado;
    };
    const Caso casos[] = {
        // A search that leaves one row closes the dialog at once with every column.
        {"multiple, search", true, "porca", {"0", "2", "PORCA", "1"}},
        {"single, search", false, "porca", {"2", "PORCA", "1"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The box keeps the last word from one call to the next.
        dialogo.Word_Search->clear();
        multipla(caso.multipla ? Materiais : MateriaisSemSel);
        dialogo.parametrosPesquisa.utilizaMultiplasSelecao = caso.multipla;
        bool abertoDepois = true;
        const auto resultado = abre([&] {
            QTest::keyClicks(dialogo.Word_Search, caso.palavra);
            QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
            abertoDepois = dialogo.isVisible();
        });
        EXPECT_FALSE(abertoDepois);
        ASSERT_TRUE(resultado);
        EXPECT_EQ(*resultado, caso.esperado);
    }

    // A statement whose only row passes the search on show returns with no
    // gesture at all.
    dialogo.Word_Search->clear();
    multipla("SELECT SEL, CODIGO, DESCRICAO, ATIVO FROM material WHERE CODIGO = 4");
    const auto imediato = dialogo.Open();
    ASSERT_TRUE(imediato);
    EXPECT_EQ(*imediato, QStringList({"0", "4", "PREGO", "1"}));
}

TEST_F(MultiSelectTest, SingleSelectionTakesTheRowUnderTheCursorOrEmptyTexts)
{
    multipla(MateriaisSemSel);
    dialogo.parametrosPesquisa.utilizaMultiplasSelecao = false;
    const auto linha = abre([&] {
        EXPECT_FALSE(dialogo.pnlMultiplasSelecao->isVisible());
        EXPECT_TRUE(dialogo.cxGrid1->isColumnHidden(0));
        dialogo.cxGrid1->setFocus();
        QTest::keyClick(dialogo.cxGrid1, Qt::Key_Down);
        QTest::keyClick(dialogo.cxGrid1, Qt::Key_Return);
    });
    ASSERT_TRUE(linha);
    EXPECT_EQ(*linha, QStringList({"2", "PORCA", "1"}));

    dialogo.Word_Search->clear();
    multipla(MateriaisSemSel);
    dialogo.parametrosPesquisa.utilizaMultiplasSelecao = false;
    const auto vazio = abre([&] {
        QTest::keyClicks(dialogo.Word_Search, "nada disso");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(codigos().isEmpty());
        // Said, and the focus stays in the search box; Enter in the empty
        // grid does not close the dialog.
        EXPECT_EQ(mensagens.value(0), "Nenhum registro encontrado");
        EXPECT_EQ(QApplication::focusWidget(), dialogo.Word_Search);
        EXPECT_EQ(dialogo.lblContagem->text(), "0 registros");
        QTest::mouseClick(dialogo.cxGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(QApplication::focusWidget(), dialogo.cxGrid1);
        QTest::keyClick(dialogo.cxGrid1, Qt::Key_Return);
        EXPECT_TRUE(dialogo.isVisible());
        EXPECT_EQ(mensagens.size(), 1);
        QTest::mouseClick(dialogo.B_OK, Qt::LeftButton);
    });
    ASSERT_TRUE(vazio);
    EXPECT_EQ(*vazio, QStringList({"", "", ""}));
}

TEST_F(MultiSelectTest, DoubleClickTicksTheRowAndConfirms)
{
    multipla();
    const auto resultado = abre([&] {
        clica(0, 0); // PARAFUSO ticked
        // A double-click: its first click, then the second.
        clica(2, 2);
        QTest::mouseDClick(dialogo.cxGrid1->viewport(), Qt::LeftButton, {}, centro(2, 2));
    });
    ASSERT_TRUE(resultado);
    EXPECT_EQ(*resultado, QStringList({"1", "4"}));
}

TEST_F(MultiSelectTest, CancelResetsTheCallRecord)
{
    multipla();
    dialogo.parametrosPesquisa.nomeCampoAtivo = "ATIVO";
    dialogo.parametrosPesquisa.EscondeCheckAtivoInativo = true;
    const auto cancelado = abre([&] {
        clica(0, 0);
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(cancelado);
    const TParametrosPesquisa& p = dialogo.parametrosPesquisa;
    EXPECT_EQ(p.Sql, "");
    EXPECT_EQ(p.ResultField, 1);
    EXPECT_EQ(p.DefaultField, 2);
    EXPECT_EQ(p.DefaultOperator, 3);
    EXPECT_EQ(p.nomeCampoAtivo, "");
    EXPECT_EQ(p.Style, pgWordSearch);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
    EXPECT_FALSE(p.EscondeCheckAtivoInativo);

    // A second call without filling the record runs the empty statement,
    // which fails: nothing comes back, and nobody is told.
    EXPECT_FALSE(dialogo.Open());
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_FALSE(dialogo.isVisible());
}

TEST_F(MultiSelectTest, StatementWiderThanTheGridFailsQuietly)
{
    // SEL, ten display columns and the active flag: one column too many.
    multipla("SELECT SEL, CODIGO c1, CODIGO c2, CODIGO c3, CODIGO c4, CODIGO c5, CODIGO c6,"
             " CODIGO c7, CODIGO c8, CODIGO c9, CODIGO c10, ATIVO FROM material");
    EXPECT_FALSE(dialogo.Open());
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(dialogo.parametrosPesquisa.Sql, "");
}

TEST_F(MultiSelectTest, InactiveRowsAreDrawnInRed)
{
    multipla();
    abre([&] {
        QTest::mouseClick(dialogo.chkInativos, Qt::LeftButton);
        // The cursor on PARAFUSO (row 0); ARRUELA (row 2) is inactive, PORCA (row 1) active.
        const QImage imagem = dialogo.cxGrid1->viewport()->grab().toImage();
        const auto temVermelho = [&](int linha) {
            const QRect r = dialogo.cxGrid1->visualRect(dialogo.cxGrid1->model()->index(linha, 2));
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = imagem.pixelColor(
                        x * imagem.width() / dialogo.cxGrid1->viewport()->width(),
                        y * imagem.height() / dialogo.cxGrid1->viewport()->height());
                    if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                        return true;
                }
            return false;
        };
        EXPECT_FALSE(temVermelho(1));
        EXPECT_TRUE(temVermelho(2));
        EXPECT_TRUE(temVermelho(4));
    });
}

TEST_F(MultiSelectTest, TextsAndOperatorsFollowTheLanguage)
{
    ui::LangDispatcher idiomas;
    const struct
    {
        int idioma;
        const char* titulo;
        const char* ativos;
        const char* contendo;
    } casos[] = {{3, "Search ", "Active", "Contains"},
                 {2, "Búsqueda ", "Activos", "Conteniendo"},
                 {1, "Pesquisa ", "Ativos", "Contendo"}};
    for (const auto& caso : casos) {
        idiomas.setActiveLanguage(caso.idioma);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(dialogo.windowTitle(), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(dialogo.chkAtivos->text(), QString::fromUtf8(caso.ativos));
        // The operator shows in the language; its Portuguese name, which
        // decides the comparison, stays with it.
        EXPECT_EQ(dialogo.ComboBox2->itemText(2), QString::fromUtf8(caso.contendo));
        EXPECT_EQ(dialogo.ComboBox2->itemData(2).toString(), "Contendo");
    }
}

} // namespace
