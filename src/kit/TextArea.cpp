#include "kit/TextArea.h"

#include "kit/TextField.h"
#include "platform/text/InputLimits.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ledrovo
{

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent)
    , _maximumLength(InputLimits::freeTextLength)
{
    // Whatever else brings text in (typing, an input method, undo) is cut back after it landed: a few characters.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (added > 0)
            _cutExcess(position, added);
    });
}

void TextArea::setMaximumLength(int maximumLength, const QString& fieldName)
{
    _maximumLength = std::max(0, maximumLength);
    _fieldName = fieldName;
    if (_length() > _maximumLength)
        _cutExcess(0, _length());
}

int TextArea::_length() const
{
    // The document counts the closing paragraph separator; the plain text does not.
    return document()->characterCount() - 1;
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QTextCursor cursor = textCursor();
    const int room = _maximumLength - (_length() - (cursor.selectionEnd() - cursor.selectionStart()));
    const QString text = source->text();
    if (text.size() <= room) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Only what fits is inserted, never half of a character.
    qsizetype kept = std::max(0, room);
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    QMimeData fitting;
    fitting.setText(text.left(kept));
    QPlainTextEdit::insertFromMimeData(&fitting);
    _tellRefused();
}

void TextArea::_cutExcess(int position, int added)
{
    if (_isCutting)
        return;
    const int excess = _length() - _maximumLength;
    if (excess <= 0)
        return;
    // The newest characters go: the end of what just came in.
    const int end = std::min(position + added, _length());
    int start = std::max(0, end - excess);
    if (start > 0 && document()->characterAt(start - 1).isHighSurrogate())
        --start;
    _isCutting = true;
    QTextCursor cutter(document());
    cutter.setPosition(start);
    cutter.setPosition(end, QTextCursor::KeepAnchor);
    cutter.removeSelectedText();
    _isCutting = false;
    _tellRefused();
}

void TextArea::_tellRefused()
{
    TextField::tellLimitReached(this, _fieldName, _maximumLength);
    emit excessRefused();
}

} // namespace ledrovo
