#include "platform/http/LoggingInterceptor.h"

#include "platform/http/HttpClient.h"
#include "platform/services/AppLogger.h"

#include <QStringList>

#include <array>
#include <spdlog/logger.h>

namespace ledrovo
{

namespace
{

const QByteArray redactionMark = QByteArrayLiteral("<redacted>");

bool isSecretHeader(const QByteArray& name)
{
    static const std::array<QByteArray, 3> secretHeaders {"Authorization", "Cookie", "Set-Cookie"};
    for (const auto& secret : secretHeaders) {
        if (name.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isSecretKey(const QByteArray& key)
{
    const QByteArray lowered = key.toLower();
    return lowered.contains("password") || lowered.endsWith("token") || lowered.contains("secret");
}

bool isSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

qsizetype skipSpaces(const QByteArray& text, qsizetype index)
{
    while (index < text.size() && isSpace(text.at(index)))
        ++index;
    return index;
}

// The index just past the JSON string that opens at `start` (its closing quote included), or the end of the
// text when the string runs past it.
qsizetype stringEnd(const QByteArray& text, qsizetype start)
{
    for (qsizetype index = start + 1; index < text.size(); ++index) {
        if (text.at(index) == '\\')
            ++index;
        else if (text.at(index) == '"')
            return index + 1;
    }
    return text.size();
}

// The index just past the JSON value that starts at `start`: a string, an object or list with all it holds,
// or a bare word or number; the end of the text when the value runs past it.
qsizetype valueEnd(const QByteArray& text, qsizetype start)
{
    if (start >= text.size())
        return start;
    if (text.at(start) == '"')
        return stringEnd(text, start);
    int depth = 0;
    for (qsizetype index = start; index < text.size(); ++index) {
        const char character = text.at(index);
        if (character == '"') {
            index = stringEnd(text, index) - 1;
        } else if (character == '{' || character == '[') {
            ++depth;
        } else if (character == '}' || character == ']') {
            if (depth == 0)
                return index;
            if (--depth == 0)
                return index + 1;
        } else if (depth == 0 && (character == ',' || isSpace(character))) {
            return index;
        }
    }
    return text.size();
}

// The text with the value of every secret key replaced by the mark. It reads the text as JSON tokens without
// parsing it, so a body cut anywhere (or not JSON at all) is handled the same way.
QByteArray maskSecrets(const QByteArray& text)
{
    QByteArray masked;
    masked.reserve(text.size());
    qsizetype index = 0;
    while (index < text.size()) {
        if (text.at(index) != '"') {
            masked += text.at(index++);
            continue;
        }
        const qsizetype end = stringEnd(text, index);
        const QByteArray key = text.mid(index + 1, end - index - 2);
        masked += text.mid(index, end - index);
        index = end;
        const qsizetype colon = skipSpaces(text, index);
        if (colon >= text.size() || text.at(colon) != ':' || !isSecretKey(key))
            continue;
        const qsizetype valueStart = skipSpaces(text, colon + 1);
        if (text.mid(valueStart, 4) == "null")
            continue;
        masked += text.mid(index, valueStart - index);
        masked += '"' + redactionMark + '"';
        index = valueEnd(text, valueStart);
    }
    return masked;
}

// The length of the UTF-8 sequence at `index`, or 0 when the byte there does not start a whole, valid one.
int utf8SequenceLength(const QByteArray& bytes, qsizetype index)
{
    const auto byteAt = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes.at(at)); };
    const unsigned char lead = byteAt(index);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (index + length > bytes.size())
        return 0;
    if (byteAt(index + 1) < low || byteAt(index + 1) > high)
        return 0;
    for (int offset = 2; offset < length; ++offset) {
        if ((byteAt(index + offset) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// Bytes as one line of text: UTF-8 as it stands, any other byte and every control character escaped.
QString escapedText(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart)
            text += QString::fromUtf8(bytes.constData() + runStart, end - runStart);
    };
    qsizetype index = 0;
    while (index < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes.at(index));
        if (byte >= 0x20 && byte < 0x7F) {
            ++index;
            continue;
        }
        const int length = byte >= 0x80 ? utf8SequenceLength(bytes, index) : 0;
        if (length > 0) {
            index += length;
            continue;
        }
        flush(index);
        if (byte == '\n')
            text += QStringLiteral("\\n");
        else if (byte == '\r')
            text += QStringLiteral("\\r");
        else if (byte == '\t')
            text += QStringLiteral("\\t");
        else
            text += QStringLiteral("\\x") + QStringLiteral("%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
        runStart = ++index;
    }
    flush(index);
    return text;
}

} // namespace

LoggingInterceptor::LoggingInterceptor(Sink sink, IsEnabled isEnabled)
    : _sink(std::move(sink))
    , _isEnabled(std::move(isEnabled))
{
    if (!_sink) {
        _sink = [](const QString& line) { AppLogger::d(line); };
        if (!_isEnabled)
            _isEnabled = [] { return AppLogger::logger().should_log(spdlog::level::debug); };
    }
    if (!_isEnabled)
        _isEnabled = [] { return true; };
}

QString LoggingInterceptor::redactedHeaders(const HttpHeaders& headers)
{
    QStringList parts;
    for (const auto& [name, value] : headers.entries()) {
        const QByteArray shown = isSecretHeader(name) ? redactionMark : value;
        parts << escapedText(name) + QStringLiteral(": ") + escapedText(shown.left(loggedBodyLimit));
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString LoggingInterceptor::bodyPrefix(const QByteArray& body, qsizetype limitBytes)
{
    if (body.isEmpty())
        return QStringLiteral("-");
    qsizetype cut = std::min(body.size(), limitBytes);
    // A letter is not split where the prefix ends (it would show as escaped bytes).
    for (int step = 0; step < 3 && cut < body.size() && cut > 0 && (body.at(cut) & 0xC0) == 0x80; ++step)
        --cut;
    const QString text = escapedText(maskSecrets(body.left(cut)));
    if (cut == body.size())
        return text;
    return text + QStringLiteral("… (%1 bytes)").arg(body.size());
}

QCoro::Task<std::optional<HttpResponse>> LoggingInterceptor::onRequest(HttpRequest& request)
{
    if (!_isEnabled())
        co_return std::nullopt;
    // The request is the program's own, and written out just like this when it is sent.
    const QByteArray body = request.body
        ? QByteArray::fromStdString(request.body->dump(-1, ' ', false, Json::error_handler_t::replace))
        : QByteArray();
    _sink(
        QStringLiteral("HTTP request: %1 %2 headers=%3 body=%4")
            .arg(
                QString::fromLatin1(request.method), request.path, redactedHeaders(request.headers), bodyPrefix(body)));
    co_return std::nullopt;
}

QCoro::Task<> LoggingInterceptor::onResponse(HttpResponse& response)
{
    if (!_isEnabled())
        co_return;
    _sink(QStringLiteral("HTTP response: %1 %2 headers=%3 body=%4")
              .arg(QString::number(response.statusCode),
                   response.request.path,
                   redactedHeaders(response.headers),
                   bodyPrefix(response.rawBody)));
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> LoggingInterceptor::onError(const HttpException& error, HttpClient&)
{
    if (!_isEnabled())
        co_return std::nullopt;
    const auto& response = error.response();
    _sink(QStringLiteral("HTTP error: %1 %2: %3 status=%4 body=%5")
              .arg(QString::fromLatin1(error.request().method),
                   error.request().path,
                   error.message(),
                   response ? QString::number(response->statusCode) : QStringLiteral("-"),
                   response ? bodyPrefix(response->rawBody) : QStringLiteral("-")));
    co_return std::nullopt;
}

} // namespace ledrovo
