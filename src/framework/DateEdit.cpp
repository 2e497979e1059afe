/*
 * A line edit for dates in dd/MM/yyyy form. It shows its input mask while focused or holding a
 * date, so an empty box without focus is blank. estado() classifies the displayed text from the
 * digits of its three parts, and date(), dateText(), mensagemRecusa() and aceitaTexto() build on
 * it. Leaving the box runs aceitaTexto, which completes a valid date, or warns about an incomplete
 * or impossible one and takes the focus back. F4, Alt+Down or the trailing button open a popup
 * calendar whose pick goes through setDate, and dateChanged fires only when the parsed date
 * differs from the last one emitted.
 */
#include "framework/DateEdit.h"

#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

namespace lirva::framework {

namespace {

// Nine is a digit place and '_' the blank shown; the separators are fixed, so day, month and year
// start at 0, 3 and 6.
const QString kMascara = QStringLiteral("99/99/9999;_");
constexpr QChar kBranco = u'_';

// The digits of one part of the mask ("1_", "_1", "12"); blanks dropped.
QString digitos(const QString& texto, int inicio, int tamanho)
{
    QString out;
    for (const QChar c : texto.mid(inicio, tamanho))
        if (c.isDigit())
            out += c;
    return out;
}

struct Partes
{
    QString dia;
    QString mes;
    QString ano;
};

Partes partes(const QString& texto)
{
    // Example: "12/0_/19__" gives day "12", month "0" and year "19".
    return {digitos(texto, 0, 2), digitos(texto, 3, 2), digitos(texto, 6, 4)};
}

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent)
{
    // The trailing action is the drop-down button; the changeEvent(nullptr) call below sets its
    // texts at construction.
    m_acaoCalendario =
        addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_acaoCalendario->setObjectName(QStringLiteral("acaoCalendario"));
    ui::connectGuarded(m_acaoCalendario, &QAction::triggered, this, [this] { abreCalendario(); });
    connect(this, &QLineEdit::textChanged, this, [this] { textoMudou(); });
    // Only user typing emits textEdited, so a later aceitaTexto(false) warns again just after the
    // user has changed the text.
    connect(this, &QLineEdit::textEdited, this, [this] { m_recusaMostrada = false; });
    changeEvent(nullptr);
}

TDateEdit::~TDateEdit() = default;

void TDateEdit::changeEvent(QEvent* event)
{
    if (event)
        QLineEdit::changeEvent(event);
    if (!event || event->type() == QEvent::LanguageChange) {
        // The text names the drop-down's button for screen readers.
        m_acaoCalendario->setText(tr("Calendário"));
        m_acaoCalendario->setToolTip(tr("Calendário (F4)"));
    }
}

void TDateEdit::mostraMascara(bool mostra)
{
    // An empty inputMask() means no mask is set, so nothing is done when the box is already in the
    // wanted state.
    if (mostra == !inputMask().isEmpty())
        return;
    if (mostra) {
        setInputMask(kMascara);
        setCursorPosition(0);
    } else {
        setInputMask(QString());
        clear();
    }
}

TDateEdit::Estado TDateEdit::estado() const
{
    if (inputMask().isEmpty())
        return Estado::Vazia;
    const Partes p = partes(displayText());
    if (p.dia.isEmpty() && p.mes.isEmpty() && p.ano.isEmpty())
        return Estado::Vazia;
    // Example: "1_/3_/19__" has all three parts but a two-digit year, so it is Incompleta;
    // "31/02/1999" is whole but QDate rejects it, so it is Impossivel.
    if (p.dia.isEmpty() || p.mes.isEmpty() || p.ano.size() != 4)
        return Estado::Incompleta;
    return QDate(p.ano.toInt(), p.mes.toInt(), p.dia.toInt()).isValid() ? Estado::Data
                                                                        : Estado::Impossivel;
}

QDate TDateEdit::date() const
{
    if (estado() != Estado::Data)
        return {};
    const Partes p = partes(displayText());
    return QDate(p.ano.toInt(), p.mes.toInt(), p.dia.toInt());
}

QString TDateEdit::dateText() const
{
    const QDate d = date();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void TDateEdit::setDate(const QDate& date)
{
    // Years outside 1 to 9999 don't fit the four-digit mask and are treated as empty.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
        // Empty; the mask stays while the user is in the box.
        if (hasFocus()) {
            mostraMascara(true);
            setText(QString());
        } else {
            mostraMascara(false);
        }
    } else {
        mostraMascara(true);
        setText(date.toString(QStringLiteral("dd/MM/yyyy")));
    }
    m_recusaMostrada = false;
    // textoMudou emits only when the parsed date differs from the last one, so calling it after
    // setText, which may already have emitted, does not emit twice.
    textoMudou();
}

void TDateEdit::textoMudou()
{
    const QDate atual = date();
    // Every incomplete text yields an invalid date, so typing emits only on the step into or out
    // of a whole valid date, or from one date to another.
    if (atual == m_ultimaData)
        return;
    m_ultimaData = atual;
    emit dateChanged(atual);
}

QString TDateEdit::mensagemRecusa() const
{
    switch (estado()) {
    case Estado::Incompleta:
        // The pattern on a line of its own: a box that wraps the text
        // would otherwise break it at a slash.
        return tr("Data incompleta: informe o dia, o mês e o ano com quatro dígitos,\n"
                  "no formato dd/mm/aaaa.");
    case Estado::Impossivel: {
        const Partes p = partes(displayText());
        return tr("'%1' não é uma data válida.")
            .arg(p.dia.rightJustified(2, u'0') + u'/' + p.mes.rightJustified(2, u'0') + u'/' +
                 p.ano);
    }
    default:
        return {};
    }
}

bool TDateEdit::aceitaTexto(bool repeatMessage)
{
    switch (estado()) {
    case Estado::Vazia:
        // An empty box that no longer has the focus drops its mask and shows blank.
        if (!hasFocus())
            mostraMascara(false);
        return true;
    case Estado::Data: {
        const QString completa = dateText();
        // A date typed with blanks, as "1_/2_/1999", is rewritten as "01/02/1999".
        if (displayText() != completa)
            setText(completa);
        return true;
    }
    default:
        break;
    }
    // repeatMessage forces the warning; without it the warning shows once until the user edits the
    // text.
    const bool avisa = repeatMessage || !m_recusaMostrada;
    m_recusaMostrada = true;
    // The box keeps the focus; the user corrects the date where it stands.
    setFocus(Qt::OtherFocusReason);
    // Focus is set on both sides of the modal message, which holds the focus while it is open.
    if (avisa)
        ui::messageDlg(mensagemRecusa(), ui::MsgType::Warning, ui::MsgButton::OK, this);
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TDateEdit::focusInEvent(QFocusEvent* event)
{
    // Read before mostraMascara sets the mask on an empty box.
    const bool vazia = inputMask().isEmpty();
    mostraMascara(true);
    QLineEdit::focusInEvent(event);
    // Marks a real entry, so that focusOutEvent handles only a box that was actually focused.
    m_focado = true;
    // An empty box is typed into from its first digit, wherever it was clicked.
    if (vazia)
        setCursorPosition(0);
}

void TDateEdit::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    QLineEdit::focusOutEvent(event);
    // Another window, a menu or the calendar took the focus: the box is not
    // being left. Nor is a box that never had the focus.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !m_focado)
        return;
    m_focado = false;
    // A box that is no longer visible is neither checked nor warned about.
    if (!isVisible())
        return;
    ui::guard([&] { aceitaTexto(true); });
}

void TDateEdit::mousePressEvent(QMouseEvent* event)
{
    // Read before the base press, which places the cursor where clicked; a box that was empty then
    // moves it to the first digit.
    const bool vazia = isEmpty();
    QLineEdit::mousePressEvent(event);
    if (vazia && event->button() == Qt::LeftButton)
        setCursorPosition(0);
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool abre = event->key() == Qt::Key_F4 ||
                      (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    // The key is consumed instead of reaching the line edit.
    if (abre) {
        ui::guard([&] { abreCalendario(); });
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

namespace {

// The drop-down: closes on Esc and when a date is picked.
class Calendario : public QCalendarWidget
{
public:
    explicit Calendario(QWidget* parent) : QCalendarWidget(parent)
    {
        // As a popup it closes on a click outside it, and with WA_DeleteOnClose each close, by
        // Esc, a pick or that click, deletes it.
        setWindowFlags(Qt::Popup);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* fecha = new QAction(this);
        fecha->setShortcut(Qt::Key_Escape);
        // Esc also works while the focus is in the calendar's inner views.
        fecha->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(fecha);
        connect(fecha, &QAction::triggered, this, &QWidget::close);
    }
};

} // namespace

QCalendarWidget* TDateEdit::calendario() const
{
    // A closed one is only waiting to be deleted.
    return m_calendario && m_calendario->isVisible() ? m_calendario.data() : nullptr;
}

void TDateEdit::abreCalendario()
{
    // One calendar at a time: F4 while it is open does nothing.
    if (calendario())
        return;
    auto* calendario = new Calendario(this);
    calendario->setObjectName(objectName() + QStringLiteral("_Calendario"));
    // The language of the user at this moment, not the one of when the box was made.
    calendario->setLocale(QLocale());
    calendario->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    calendario->setGridVisible(true);
    // The calendar opens on the box's date, or on today when the box holds none.
    const QDate inicial = date().isValid() ? date() : QDate::currentDate();
    calendario->setSelectedDate(inicial);
    calendario->setCurrentPage(inicial.year(), inicial.month());
    // clicked and activated (Enter or a double-click) both pick a date.
    connect(calendario, &QCalendarWidget::clicked, this,
            [this](const QDate& d) { ui::guard([&] { escolheNoCalendario(d); }); });
    connect(calendario, &QCalendarWidget::activated, this,
            [this](const QDate& d) { ui::guard([&] { escolheNoCalendario(d); }); });
    calendario->adjustSize();
    QPoint lugar = mapToGlobal(QPoint(0, height()));
    if (const QScreen* tela = screen()) {
        const QRect livre = tela->availableGeometry();
        // The popup goes under the box, or above it when it would pass the screen's usable bottom,
        // and x is kept on screen: a 200-pixel calendar at x 1800 on a 1920-wide screen moves to
        // 1719, as the right edge is 1919.
        if (lugar.y() + calendario->height() > livre.bottom())
            lugar.setY(mapToGlobal(QPoint(0, 0)).y() - calendario->height());
        lugar.setX(qBound(livre.left(), lugar.x(), livre.right() - calendario->width()));
    }
    calendario->move(lugar);
    m_calendario = calendario;
    calendario->show();
    // PopupFocusReason makes the box's focusOutEvent ignore the loss, so the date is not checked
    // while the calendar is open.
    calendario->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::escolheNoCalendario(const QDate& date)
{
    // The closed popup deletes itself, and calendario() no longer reports it.
    if (calendario())
        m_calendario->close();
    setDate(date);
    // Focus returns to the box with the whole date selected, ready to be typed over.
    setFocus(Qt::PopupFocusReason);
    selectAll();
}

} // namespace lirva::framework
