#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace ledrovo
{

// A multi-line plain text input (notes, an address, a description) that holds a limit (InputLimits::freeTextLength
// until it is given its column's): a paste or a drop keeps what fits before anything is laid out (a pasted book
// never holds the window), typing past it is refused, and each refusal is told in a message that names the field
// (the FormField around it, until a name is given). A FormField around it sets the limit with its own label as
// the name.
//
//     auto* notes = new TextArea;
//     notes->setObjectName(QStringLiteral("notesPlainTextEdit"));
//     notes->setMaximumLength(textLimit<Invoice>("notes"), tr("ملاحظات"));
class TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    // A text already longer is cut to the limit.
    void setMaximumLength(int maximumLength, const QString& fieldName);
    int maximumLength() const { return _maximumLength; }

signals:
    // Some of what was typed, pasted or dropped was left out; the message has been shown.
    void excessRefused();

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    int _length() const;
    void _cutExcess(int position, int added);
    void _tellRefused();

    int _maximumLength;
    QString _fieldName;
    bool _isCutting = false;
};

} // namespace ledrovo
