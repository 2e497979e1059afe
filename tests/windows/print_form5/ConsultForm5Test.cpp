// The consult window base: re-sorting a grid's query by a clicked title,
// and the search button leaving the focused control first.

#include "../../unit/lookup/MemoryDriver.h"

#include "framework/C_Consult_Form5.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using lirva::db::Query;

class Consulta : public TF_Consult_Form5
{
public:
    Consulta()
    {
        auto* layout = new QVBoxLayout(Panel_Cliente);
        Edit = new QLineEdit(Panel_Cliente);
        layout->addWidget(Edit);
    }
    void B_LocalizaClick(QObject* Sender) override
    {
        TF_Consult_Form5::B_LocalizaClick(Sender);
        focoNaBusca = QApplication::focusWidget();
        ++buscas;
    }
    QLineEdit* Edit;
    QWidget* focoNaBusca = nullptr;
    int buscas = 0;
};

std::vector<std::string> nomes(Query& q)
{
    std::vector<std::string> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(q.field(1).asString());
    return out;
}

TEST(ConsultForm5, TitleClickReplacesTheOrderByPartAndReopens)
{
    const auto database = lirva::testdb::memoryDatabase(
        {"create table t (codigo integer, nome text, \"A\"\"B\" integer)",
         "insert into t values (1, 'Carla', 3), (2, 'Ana', 1), (3, 'Bruno', 2)"});
    Consulta janela;
    Query q;

    // Without markers: WHERE marker, ORDER BY marker and the ORDER BY line.
    q.setSql({"select codigo, nome, \"A\"\"B\" from t"});
    q.open();
    janela.CliqueTitulo(q, "NOME");
    EXPECT_EQ(q.sql(), (std::vector<std::string>{"select codigo, nome, \"A\"\"B\" from t",
                                                 "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                                 "ORDER BY \"NOME\""}));
    EXPECT_TRUE(q.active());
    EXPECT_EQ(nomes(q), (std::vector<std::string>{"Ana", "Bruno", "Carla"}));
    // Another title: the last two lines replaced, one WHERE marker kept; a
    // quote inside the name is doubled.
    janela.CliqueTitulo(q, "A\"B");
    EXPECT_EQ(q.sql().size(), 4u);
    EXPECT_EQ(q.sql()[3], "ORDER BY \"A\"\"B\"");
    EXPECT_EQ(nomes(q), (std::vector<std::string>{"Ana", "Bruno", "Carla"}));

    // Markers as the lookups write them: the search condition stays.
    q.setSql({"select codigo, nome from t", "/* Clausula WHERE */", "where codigo > 1",
              "/* Clausula ORDER BY */", "ORDER BY \"NOME\" DESC"});
    janela.CliqueTitulo(q, "CODIGO");
    EXPECT_EQ(q.sql(), (std::vector<std::string>{
                           "select codigo, nome from t", "/* Clausula WHERE */", "where codigo > 1",
                           "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    EXPECT_EQ(nomes(q), (std::vector<std::string>{"Ana", "Bruno"}));

    // A rejected statement: the error goes on, the query stays closed.
    EXPECT_ANY_THROW(janela.CliqueTitulo(q, "NAO_EXISTE"));
    EXPECT_FALSE(q.active());
}

TEST(ConsultForm5, SearchButtonLeavesTheFocusedControlFirst)
{
    Consulta janela;
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_TRUE(janela.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(janela.B_Localiza->text(), "&Localizar");
    EXPECT_FALSE(janela.b_grafico->isVisible());
    janela.Edit->setFocus();
    QTest::keyClicks(janela.Edit, "abc");
    QTest::mouseClick(janela.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(janela.buscas, 1);
    EXPECT_EQ(janela.focoNaBusca, nullptr);
    // Esc closes, as in every dialog window.
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

} // namespace
