#pragma once
// TNumEdit: a one-line box for a number with a fixed count of decimals. The
// keys typed into it are filtered so that only a well-formed number can be
// entered; its value is read back from the text at every read (the text is the
// only state); leaving it tests an optional range; and while it does not have
// the focus it paints the value itself, with thousands separators.
//
// The decimal and thousands separators are those of the process's number
// format (lirva::db::formatSettings()), read at each use.

#include <QLineEdit>

class QKeyEvent;

namespace lirva::framework {

class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setTextAlignment)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ value WRITE setValue)

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The text read as a number (textToValue).
    double value() const;
    // The text becomes the value in fixed format; all selected when focused.
    void setValue(double value);

    int decimals() const { return m_decimals; }
    // Rewrites the text with the new count, so the value is rounded to it.
    void setDecimals(int decimals);

    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    // Alignment of the text while typing and of the painted value (right by
    // default); when it changes, a focused box selects its whole text.
    void setTextAlignment(Qt::Alignment alignment);

    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // How the box got the focus the last time it was entered.
    Qt::FocusReason enterReason() const { return m_enterReason; }

    // Both bounds 0: any value; otherwise MinValue <= value <= MaxValue.
    bool valueInRange() const;

    // What the box paints while it does not have the focus.
    QString paintedText() const;

    // Digits and the first decimal separator of the text, every other
    // character skipped; negative when the text starts with "-".
    static double textToValue(const QString& text);
    // Fixed notation with decimals digits after the separator; with thousands
    // separators when asked (the display format).
    static QString formatValue(double value, int decimals, bool thousands);

signals:
    // The box took the focus (after the text was normalised), or gave it away
    // with its value in range.
    void entered();
    void exited();
    // The value was out of range when the focus left; without a receiver the
    // box beeps. Either way the focus stays.
    void outOfRange();
    // Every key pressed in the box, before the box handles it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void processKey(QKeyEvent* event);
    // The key filter; false when the character has been consumed.
    bool filterKey(QChar& key);
    bool toggleSign(QChar key);
    bool gotoDecimals(QChar key);
    bool limitDecimals(QChar key);
    void deliver(QChar key);

    int selStart() const;
    int selLength() const;
    bool wholeTextSelected() const { return selLength() == text().length(); }
    void replaceText(const QString& text, int caret);
    // Where the text stands inside the frame, as the edit itself places it.
    QRect textLineRect() const;
    int widthUsed(const QString& text) const;
    bool textFits(const QString& text) const;

    int m_decimals = 2;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_showSeparator = true;
    // The focus went to another window (or a menu): coming back is no new entry.
    bool m_focusSuspended = false;
    // The focus came with a click: that click selects the whole text.
    bool m_selectOnPress = false;
    Qt::FocusReason m_enterReason = Qt::OtherFocusReason;
};

} // namespace lirva::framework
