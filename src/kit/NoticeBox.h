#pragma once

#include "gui/ui/Tone.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace ledrovo
{

// A tinted box with an icon that tells why something failed (or, in another tone, what to know) above a form;
// hidden without a text. Object names: <name>Box and <name>Label.
//
//     auto* error = new NoticeBox(QStringLiteral("authError"), Tone::Danger);
//     error->setMessage(state.errorMessageAr);
class NoticeBox : public QFrame
{
    Q_OBJECT

public:
    NoticeBox(const QString& name, Tone tone, QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);
    std::optional<QString> message() const;

private:
    QLabel* _textLabel;
};

} // namespace ledrovo
