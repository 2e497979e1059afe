#include "reports/U_RDemonstrativoResultadoExercicio.h"

#include "framework/DateEdit.h"
#include "platform/db/DatabaseError.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

// The statements are resources of a static library: registered by hand, as
// nothing else refers to them.
static void initStatementResources()
{
    Q_INIT_RESOURCE(statements);
}

namespace lirva::reports {

namespace {

// A date box, empty until the user types or picks a date.
framework::TDateEdit* makeDateEdit(QWidget* parent, const char* name)
{
    auto* edit = new framework::TDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(122);
    return edit;
}

} // namespace

TF_RDemonstrativoResultadoExercicio::TF_RDemonstrativoResultadoExercicio(QWidget* parent)
    : TF_Print_Form5(parent), Q_Empresa("Data_Base")
{
    initStatementResources();
    setObjectName(QStringLiteral("F_RDemonstrativoResultadoExercicio"));
    // The parameters area under the tool bar: 622 by 224.
    QWidget* area = Panel_Cliente;
    area->setMinimumSize(622, 224);
    adjustSize();

    lblPeriodo = new QLabel(area);
    lblPeriodo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPeriodo->setGeometry(20, 30, 100, 21);
    Edt_DataInicial = makeDateEdit(area, "Edt_DataInicial");
    Edt_DataInicial->move(128, 30);
    Edt_DataFinal = makeDateEdit(area, "Edt_DataFinal");
    Edt_DataFinal->move(258, 30);
    lblPeriodo->setBuddy(Edt_DataInicial);

    lblEmpresa = new QLabel(area);
    lblEmpresa->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblEmpresa->setGeometry(20, 66, 100, 21);
    MemoEmpresa = new QPlainTextEdit(area);
    MemoEmpresa->setObjectName(QStringLiteral("MemoEmpresa"));
    MemoEmpresa->setGeometry(128, 64, 73, 59);
    MemoEmpresa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoEmpresa->setTabChangesFocus(true);
    lblEmpresa->setBuddy(MemoEmpresa);

    b_filial = new QToolButton(area);
    b_filial->setObjectName(QStringLiteral("b_filial"));
    b_filial->setGeometry(204, 64, 21, 21);
    b_filial->setAutoRaise(true);
    // In the Tab order right after the company box, for those who do not use F4.
    b_filial->setFocusPolicy(Qt::StrongFocus);
    b_filial->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    ChkBxQuebrarObjetoCusto = new QCheckBox(area);
    ChkBxQuebrarObjetoCusto->setObjectName(QStringLiteral("ChkBxQuebrarObjetoCusto"));
    ChkBxQuebrarObjetoCusto->setGeometry(128, 136, 250, 21);

    setTabOrder(Edt_DataInicial, Edt_DataFinal);
    setTabOrder(Edt_DataFinal, MemoEmpresa);
    setTabOrder(MemoEmpresa, b_filial);
    setTabOrder(b_filial, ChkBxQuebrarObjetoCusto);
    MemoEmpresa->installEventFilter(this);

    Q_Empresa.setSql(statementLines(QStringLiteral("Q_Empresa")));
    retranslateUi();
    Execucao = std::make_unique<DemonstrativoExecucao>(*this);
}

TF_RDemonstrativoResultadoExercicio::~TF_RDemonstrativoResultadoExercicio() = default;

std::vector<std::string> TF_RDemonstrativoResultadoExercicio::statementLines(const QString& name)
{
    initStatementResources();
    QFile file(QStringLiteral(":/reports/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DatabaseError("Statement " + name.toStdString() + " is missing");
    std::vector<std::string> lines;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void TF_RDemonstrativoResultadoExercicio::retranslateUi()
{
    TF_Print_Form5::retranslateUi();
    setWindowTitle(tr("Demonstrativo do Resultado do Exercício"));
    lblPeriodo->setText(tr("Período"));
    lblEmpresa->setText(tr("Empresa"));
    ChkBxQuebrarObjetoCusto->setText(tr("Quebrar por Objeto de Custo"));
    b_filial->setToolTip(tr("Pesquisar empresas (F4)"));
    b_filial->setAccessibleName(tr("Pesquisar empresas"));
    // The second date box has no label of its own.
    Edt_DataInicial->setAccessibleName(tr("Data inicial"));
    Edt_DataFinal->setAccessibleName(tr("Data final"));
}

bool TF_RDemonstrativoResultadoExercicio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MemoEmpresa && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
            b_filial->click();
            return true;
        }
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

void TF_RDemonstrativoResultadoExercicio::FormShow(QObject* Sender)
{
    TF_Print_Form5::FormShow(Sender);
    Q_Empresa.close();
    Q_Empresa.open();
}

} // namespace lirva::reports
