#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace ledrovo
{

// A labelled input of the sign-in screens with its own message line under it. Password fields hide their text
// and get an eye button that shows or hides it.
class AuthTextField : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString name; // object names: <name>LineEdit, <name>ErrorLabel, <name>VisibilityButton
        QString label;
        QString hint;
        QIcon icon;
        bool isLeftToRight = false;
        bool isPassword = false;
    };

    explicit AuthTextField(const Options& options, QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* lineEdit() const { return _lineEdit; }
    // Shows the message under the field and marks the field, or clears both.
    void setError(const std::optional<QString>& message);
    std::optional<QString> error() const;
    bool isTextHidden() const;

private:
    void _updateVisibilityButton();

    QLineEdit* _lineEdit;
    QLabel* _errorLabel;
    QToolButton* _visibilityButton = nullptr;
};

} // namespace ledrovo
