#include "kit/TextField.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "platform/text/InputLimits.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>

namespace ledrovo
{

namespace
{

// Cuts what a change brought in past the limit: the characters just before the cursor, where an insertion ends.
class LengthValidator : public QValidator
{
public:
    explicit LengthValidator(QLineEdit* edit)
        : QValidator(edit)
        , _edit(edit)
    {
    }

    void hold(int maximumLength, const QString& fieldName)
    {
        _maximumLength = maximumLength;
        _fieldName = fieldName;
    }

    State validate(QString& input, int& position) const override
    {
        const qsizetype excess = input.size() - _maximumLength;
        if (excess <= 0)
            return Acceptable;
        const qsizetype end = std::clamp<qsizetype>(position, excess, input.size());
        qsizetype start = end - excess;
        qsizetype length = excess;
        if (start > 0 && input.at(start - 1).isHighSurrogate()) {
            --start;
            ++length;
        }
        input.remove(start, length);
        position = static_cast<int>(start);
        TextField::tellLimitReached(_edit, _fieldName, _maximumLength);
        return Acceptable;
    }

private:
    int _maximumLength = 0;
    QString _fieldName;
    QLineEdit* _edit;
};

} // namespace

void TextField::holdLength(QLineEdit* edit, int maximumLength, const QString& fieldName)
{
    maximumLength = std::max(0, maximumLength);
    // One character past the limit gets in, so that the validator sees the excess and says so; a long paste is
    // cut by the line edit itself before it is laid out.
    edit->setMaxLength(std::min(maximumLength + 1, 32767));
    // A field held again (a form narrowing its kit's default to its column) keeps its one validator.
    auto* validator = dynamic_cast<LengthValidator*>(const_cast<QValidator*>(edit->validator()));
    if (!validator) {
        validator = new LengthValidator(edit);
        edit->setValidator(validator);
    }
    validator->hold(maximumLength, fieldName);
}

QLineEdit* boundedLineEdit(const QString& objectName, int maximumLength, const QString& fieldName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    TextField::holdLength(edit, maximumLength, fieldName);
    return edit;
}

void TextField::tellLimitReached(QWidget* input, const QString& fieldName, int maximumLength)
{
    const QString name = fieldName.isEmpty() ? FormField::nameOf(input) : fieldName;
    SnackBarMessenger::of(input)->showMessage(InputLimits::excessRefusedMessage(name, maximumLength), Tone::Warning);
}

TextField::TextField(const Options& options, QWidget* parent)
    : FormField(options.name, options.label, new QLineEdit, parent)
    , _lineEdit(static_cast<QLineEdit*>(input()))
{
    _lineEdit->setObjectName(options.name + QStringLiteral("LineEdit"));
    _lineEdit->setPlaceholderText(options.placeholder);
    // A Latin-script field runs left to right inside, so its leading and trailing ends swap; the icon and the eye
    // swap back, so that every field of the page has its icon on the same side.
    const bool isFlipped = options.script == Script::Latin && QGuiApplication::isRightToLeft();
    if (options.script == Script::Latin)
        _lineEdit->setLayoutDirection(Qt::LeftToRight);
    const QLineEdit::ActionPosition iconSide = isFlipped ? QLineEdit::TrailingPosition : QLineEdit::LeadingPosition;
    const QLineEdit::ActionPosition buttonSide = isFlipped ? QLineEdit::LeadingPosition : QLineEdit::TrailingPosition;
    if (options.icon)
        _lineEdit->addAction(Icons::icon(*options.icon, IconStyle::Outlined, AppTheme::current().onSurfaceVariant),
                             iconSide);
    if (options.isPassword) {
        _lineEdit->setEchoMode(QLineEdit::Password);
        _visibilityAction = _lineEdit->addAction(QIcon(), buttonSide);
        _visibilityAction->setObjectName(options.name + QStringLiteral("VisibilityAction"));
        // The line edit shows the action as a tool button of its own; tests and the keyboard reach it by name.
        const QList<QToolButton*> buttons = _lineEdit->findChildren<QToolButton*>();
        for (QToolButton* button : buttons) {
            if (button->defaultAction() == _visibilityAction) {
                button->setObjectName(options.name + QStringLiteral("VisibilityButton"));
                button->setCursor(Qt::PointingHandCursor);
            }
        }
        connect(_visibilityAction, &QAction::triggered, this, [this] {
            _lineEdit->setEchoMode(isTextHidden() ? QLineEdit::Normal : QLineEdit::Password);
            _updateVisibilityButton();
        });
        _updateVisibilityButton();
    }
    setMaximumLength(options.maximumLength.value_or(InputLimits::lineLength));
}

QString TextField::text() const
{
    return _lineEdit->text();
}

void TextField::setText(const QString& text)
{
    _lineEdit->setText(text);
}

bool TextField::isTextHidden() const
{
    return _lineEdit->echoMode() == QLineEdit::Password;
}

void TextField::_updateVisibilityButton()
{
    // The open eye offers to show the hidden text; the crossed eye offers to hide it again.
    const bool isHidden = isTextHidden();
    _visibilityAction->setIcon(Icons::icon(isHidden ? IconName::Visibility : IconName::VisibilityOff,
                                           IconStyle::Outlined,
                                           AppTheme::current().onSurfaceVariant));
    _visibilityAction->setToolTip(isHidden ? tr("إظهار كلمة المرور") : tr("إخفاء كلمة المرور"));
}

} // namespace ledrovo
