#include "framework/NumEdit.h"

#include "platform/db/Field.h"
#include "platform/db/FormatSettings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/ConversionMessages.h"
#include "platform/ui/Guard.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace lirva::framework {

namespace {

// Characters as the key filter sees them: control keys by their codes.
constexpr char16_t kBackspace = 8;
constexpr char16_t kCopy = 3;
constexpr char16_t kPaste = 22;
constexpr char16_t kCut = 24;

// The edit's own spacing around its text (QLineEdit keeps it private).
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

QChar decimalSeparator()
{
    return QChar::fromLatin1(db::formatSettings().decimalSeparator);
}

QChar thousandSeparator()
{
    return QChar::fromLatin1(db::formatSettings().thousandSeparator);
}

// The character a key press types, as the platform's key-press hook would see
// it; null for keys that type none (arrows, Delete, function keys) and for the
// keys the window handles (Enter, Esc, Tab).
QChar keyCharacter(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    if (key == Qt::Key_Backspace)
        return (mods & Qt::ControlModifier) ? QChar(char16_t(127)) : QChar(kBackspace);
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
        key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return {};
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z)
        return QChar(char16_t(key - Qt::Key_A + 1));
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127)
        return text.at(0);
    return {};
}

bool allowedKey(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'-' || c == kBackspace ||
           c == kCopy || c == kPaste || c == kCut;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TNumEdit::textToValue(const QString& text)
{
    const QChar decimal = decimalSeparator();
    std::string digits = "0";
    bool separatorSeen = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += char(c.unicode());
        } else if (c == decimal && !separatorSeen) {
            separatorSeen = true;
            digits += '.';
        }
    }
    double result = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw db::ConversionError(ui::notANumberMessage(text).toStdString());
    if (digits != "0" && text.startsWith(u'-'))
        result = -result;
    return result;
}

QString TNumEdit::formatValue(double value, int decimals, bool thousands)
{
    const QChar decimal = decimalSeparator();
    if (!std::isfinite(value) || std::fabs(value) >= 1e20) {
        // More integer digits than fixed notation holds: general notation.
        return QString::fromStdString(db::formatFloat(value, char(decimal.unicode())));
    }
    decimals = std::clamp(decimals, 0, 18);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    QString text = QString::fromLatin1(buffer);
    bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    // A value that rounds to zero carries no sign.
    if (negative &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'.'; }))
        negative = false;
    qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text[point] = decimal;
    else
        point = text.size();
    if (thousands) {
        const QChar separator = thousandSeparator();
        for (qsizetype i = point - 3; i > 0; i -= 3)
            text.insert(i, separator);
    }
    return negative ? u'-' + text : text;
}

double TNumEdit::value() const
{
    return textToValue(text());
}

void TNumEdit::setValue(double value)
{
    setText(formatValue(value, m_decimals, false));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const double current = value();
    m_decimals = std::clamp(decimals, 0, 255);
    setText(formatValue(current, m_decimals, false));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setTextAlignment(Qt::Alignment newAlignment)
{
    if (newAlignment == alignment())
        return;
    setAlignment(newAlignment);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

bool TNumEdit::valueInRange() const
{
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double v = value();
    return m_minValue <= v && v <= m_maxValue;
}

QString TNumEdit::paintedText() const
{
    return formatValue(value(), m_decimals, m_showSeparator);
}

int TNumEdit::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TNumEdit::selLength() const
{
    return hasSelectedText() ? int(selectedText().length()) : 0;
}

void TNumEdit::replaceText(const QString& newText, int caret)
{
    setText(newText);
    setCursorPosition(std::max(0, caret));
}

// --- key filter -----------------------------------------------------------

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    ui::guard([&] { processKey(event); });
}

void TNumEdit::processKey(QKeyEvent* event)
{
    emit keyDown(event->key(), event->modifiers());
    QChar key = keyCharacter(event);
    // A read-only box lets the edit decide (copying, moving the caret); the
    // filter never rewrites its text.
    if (key.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!filterKey(key))
        return;
    if (key == u'-' && !toggleSign(key))
        return;
    if (key == decimalSeparator() && !gotoDecimals(key))
        return;
    if (!limitDecimals(key))
        return;
    deliver(key);
}

bool TNumEdit::filterKey(QChar& key)
{
    if (key == u',' || key == u'.')
        key = decimalSeparator();
    const bool refused =
        !allowedKey(key) ||
        // nothing may go in front of the minus sign
        // (also a lone "-" or "-0", whose value is no negative number)
        (text().startsWith(u'-') && selStart() == 0 && selLength() == 0 && key != u'-') ||
        (key == decimalSeparator() && m_decimals == 0);
    if (refused)
        ui::beep();
    return !refused;
}

bool TNumEdit::toggleSign(QChar)
{
    // With the whole text selected the minus replaces it as typed text.
    if (wholeTextSelected())
        return true;
    const QString old = text();
    const int caret = selStart();
    const double v = value();
    QString changed = old;
    if (v > 0)
        changed.prepend(u'-');
    else if (v < 0)
        changed.remove(0, 1);
    // The caret stays beside the same digit.
    replaceText(changed, caret + int(changed.length() - old.length()));
    return false;
}

bool TNumEdit::gotoDecimals(QChar)
{
    const QString t = text();
    const int p = int(t.indexOf(decimalSeparator())) + 1;
    const int n = int(t.length());
    const bool whole = wholeTextSelected();
    if (p > 0 && !whole) {
        setCursorPosition(p);
        return false;
    }
    const int caret = selStart();
    // Cutting the text drops the selection, so the separator would go in at
    // position 0, in front of the minus sign, when the selection started
    // there (",-"): refused like any other key in front of the sign.
    if (!whole && caret == 0 && t.startsWith(u'-')) {
        ui::beep();
        return false;
    }
    if (!whole && caret + m_decimals < n)
        replaceText(t.left(caret + m_decimals), caret);
    return true;
}

bool TNumEdit::limitDecimals(QChar key)
{
    // Copy and cut with nothing selected change nothing in the edit; they are
    // not typing and must not cost the last decimal.
    if (key == kCopy || key == kCut)
        return true;
    const QString t = text();
    const int p = int(t.indexOf(decimalSeparator())) + 1;
    const int n = int(t.length());
    const int caret = selStart();
    if (p > 0 && caret >= p && n - p >= m_decimals && selLength() == 0) {
        if (caret < n) {
            replaceText(t.left(n - 1), caret);
        } else if (key != kBackspace) {
            ui::beep();
            return false;
        }
    }
    return true;
}

void TNumEdit::deliver(QChar key)
{
    const QString oldText = text();
    const int oldCursor = cursorPosition();
    const int oldSelStart = selectionStart();
    const int oldSelLength = selLength();
    switch (key.unicode()) {
    case kBackspace:
        backspace();
        return;
    case kCopy:
        copy();
        return;
    case kCut:
        cut();
        return;
    case kPaste:
        paste();
        break;
    default:
        insert(QString(key));
        break;
    }
    // The box does not scroll: typing stops where the text fills its width.
    if (text().length() > oldText.length() && !textFits(text())) {
        setText(oldText);
        if (oldSelLength > 0)
            setSelection(oldSelStart, oldSelLength);
        else
            setCursorPosition(oldCursor);
        ui::beep();
    }
}

// --- focus and mouse ------------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    const bool comingBack = m_focusSuspended && (reason == Qt::ActiveWindowFocusReason ||
                                                 reason == Qt::PopupFocusReason);
    m_focusSuspended = false;
    if (comingBack)
        return;
    m_enterReason = reason;
    ui::guard([&] {
        setText(formatValue(value(), m_decimals, false));
        emit entered();
        selectAll();
        m_selectOnPress = reason == Qt::MouseFocusReason;
    });
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    QLineEdit::focusOutEvent(event);
    m_selectOnPress = false;
    // Another window or a menu took the focus: the box is not being left.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        m_focusSuspended = true;
        update();
        return;
    }
    ui::guard([&] {
        if (valueInRange()) {
            update();
            emit exited();
            return;
        }
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
            emit outOfRange();
        else
            ui::beep();
        selectAll();
        setFocus(Qt::OtherFocusReason);
    });
}

void TNumEdit::hideEvent(QHideEvent* event)
{
    // A window shown again is entered anew, even if it lost the focus to
    // another window before it was hidden.
    m_focusSuspended = false;
    QLineEdit::hideEvent(event);
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    // The press that brought the focus selects the whole text; later presses
    // place the caret as usual.
    const bool selectAfter = m_selectOnPress && event->button() == Qt::LeftButton;
    m_selectOnPress = false;
    QLineEdit::mousePressEvent(event);
    if (selectAfter)
        selectAll();
}

// --- painting -------------------------------------------------------------

QRect TNumEdit::textLineRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    const QFontMetrics fm(font());
    return QRect(r.x() + kHorizontalMargin, r.y() + (r.height() - fm.height() + 1) / 2,
                 r.width() - 2 * kHorizontalMargin, fm.height());
}

int TNumEdit::widthUsed(const QString& t) const
{
    const QFontMetrics fm(font());
    return fm.horizontalAdvance(t) + 1;
}

bool TNumEdit::textFits(const QString& t) const
{
    return widthUsed(t) <= textLineRect().width();
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    ui::guard([&] {
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

        const QString shown = paintedText();
        const QRect line = textLineRect();
        const int used = widthUsed(shown);
        // The same places the edit gives its own text, so the value does not
        // move when the box takes or loses the focus.
        int x = line.left();
        const Qt::Alignment horizontal =
            QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
        if (horizontal & Qt::AlignRight)
            x = line.left() + line.width() - used - 1;
        else if (horizontal & Qt::AlignHCenter)
            x = line.left() - (used - line.width()) / 2;

        QRect clip = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
        painter.setClipRect(clip);
        painter.setFont(font());
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        const QFontMetrics fm(font());
        painter.drawText(x, line.top() + fm.ascent(), shown);
    });
}

} // namespace lirva::framework
