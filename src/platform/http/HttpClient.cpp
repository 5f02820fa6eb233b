#include "platform/http/HttpClient.h"

#include "platform/http/AnswerAhead.h"
#include "platform/services/BuildConfig.h"
#include "platform/services/WorkerTask.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <array>
#include <coroutine>
#include <functional>

namespace ledrovo
{

namespace
{

Json decodeBodyNow(const QByteArray& raw)
{
    if (raw.isEmpty())
        return Json();
    Json parsed = Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        // Kept as text, with what is not UTF-8 (a page in a legacy code page) replaced: a JSON text must be
        // UTF-8, or whoever writes it out later fails on it. The bytes themselves stay in rawBody.
        return Json(toUtf8(QString::fromUtf8(raw)));
    }
    return parsed;
}

// What an answer handed on in pieces keeps in memory that the reader has not taken yet; what waits beyond it goes to
// a temporary file (AnswerAhead), since Qt reads on whatever read buffer the reply is given.
constexpr qint64 handedOnBuffer = 2 * 1024 * 1024;

// Below this an answer parses well within a frame on the window's thread, quicker than a hop to a worker.
constexpr qsizetype inlineParseLimit = 64 * 1024;

// The most of an answer copied in one turn of the window's event loop: a long answer comes in pieces of
// megabytes while that thread is busy, and copying such a piece whole holds the window longer than a frame.
constexpr qint64 answerReadSlice = 1024 * 1024;

QCoro::Task<Json> decodeBody(QByteArray raw)
{
    if (raw.size() <= inlineParseLimit)
        co_return decodeBodyNow(raw);
    auto parsing = [raw] { return decodeBodyNow(raw); };
    Json parsed = co_await runInWorker(std::move(parsing));
    co_return parsed;
}

// An error Qt reports for the transport itself (the connection, a proxy, the protocol), as against one it
// derives from the answer's status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ProtocolFailure
        || error == QNetworkReply::ProtocolUnknownError;
}

bool isSuccess(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
}

bool isCompressed(const QNetworkReply& reply)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return !encoding.isEmpty() && encoding != "identity";
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

HttpFailureKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpFailureKind::ConnectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpFailureKind::ConnectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpFailureKind::BadCertificate;
    case QNetworkReply::OperationCanceledError:
        return HttpFailureKind::Cancelled;
    default:
        return HttpFailureKind::Unknown;
    }
}

QString seconds(std::chrono::milliseconds duration)
{
    return QString::number(static_cast<double>(duration.count()) / 1000.0);
}

int portOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

bool isSameOrigin(const QUrl& first, const QUrl& second)
{
    return first.scheme().compare(second.scheme(), Qt::CaseInsensitive) == 0
        && first.host().compare(second.host(), Qt::CaseInsensitive) == 0 && portOf(first) == portOf(second);
}

// The headers that say who is signed in, for the configured server alone.
constexpr std::array<const char*, 2> sessionHeaders {"Authorization", "X-Tenant-ID"};

} // namespace

QUrl HttpOptions::defaultBaseUrl()
{
    return QUrl(QString::fromUtf8(BuildConfig::apiBaseUrl));
}

HttpClient::HttpClient(HttpOptions options)
    : _options(std::move(options))
    , _network(std::make_unique<QNetworkAccessManager>())
    , _baseText(_options.baseUrl.toString())
{
    while (_baseText.endsWith(QLatin1Char('/')))
        _baseText.chop(1);
}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    _interceptors.push_back(std::move(interceptor));
}

QUrl HttpClient::urlFor(const HttpRequest& request) const
{
    // A path from the root names no scheme: it is read as a URL only once, after the base.
    const bool isRooted = request.path.startsWith(QLatin1Char('/'));
    QUrl url = isRooted ? QUrl() : QUrl(request.path);
    if (url.scheme().isEmpty())
        url = QUrl(_baseText + (isRooted ? request.path : QLatin1Char('/') + request.path));
    if (!request.query.isEmpty())
        url.setQuery(request.query);
    return url;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    for (const auto& [name, value] : _options.headers.entries()) {
        if (!request.headers.contains(name))
            request.headers.set(name, value);
    }
    if (request.connectTimeout.count() <= 0)
        request.connectTimeout = _options.connectTimeout;
    if (request.receiveTimeout.count() <= 0)
        request.receiveTimeout = _options.receiveTimeout;
    if (request.totalTimeout.count() <= 0)
        request.totalTimeout = _options.totalTimeout;

    // The interceptors may outlive nothing here: copy the chain so one added mid-call does not join it.
    const auto interceptors = _interceptors;
    std::optional<HttpException> failure;
    std::optional<HttpResponse> response;
    try {
        for (const auto& interceptor : interceptors) {
            response = co_await interceptor->onRequest(request);
            if (response)
                break;
        }
        if (!response) {
            // Not read again here: a failure carries the request as it went.
            QCoro::Task<HttpResponse> transmitting = _transmit(std::move(request));
            response = co_await std::move(transmitting);
        }
        for (const auto& interceptor : interceptors)
            co_await interceptor->onResponse(*response);
        co_return std::move(*response);
    } catch (const HttpException& error) {
        failure = error;
    }

    // A coroutine cannot wait inside a catch block, so the error chain runs here.
    for (const auto& interceptor : interceptors) {
        std::optional<HttpResponse> resolved = co_await interceptor->onError(*failure, *this);
        if (resolved)
            co_return std::move(*resolved);
    }
    throw *failure;
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, QUrlQuery query)
{
    HttpRequest request;
    request.method = "GET";
    request.path = std::move(path);
    request.query = std::move(query);
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, std::optional<Json> body)
{
    HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = std::move(body);
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::patch(QString path, std::optional<Json> body)
{
    HttpRequest request;
    request.method = "PATCH";
    request.path = std::move(path);
    request.body = std::move(body);
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::deleteResource(QString path, std::optional<Json> body)
{
    HttpRequest request;
    request.method = "DELETE";
    request.path = std::move(path);
    request.body = std::move(body);
    co_return co_await send(std::move(request));
}

namespace
{

// The request as it goes out: the session's headers only to the configured server, a redirect never followed.
QNetworkRequest networkRequestFor(HttpRequest& request, const QUrl& url, const QUrl& baseUrl)
{
    // A full URL may name another host (a link in an answer): the session goes nowhere but the server.
    if (!isSameOrigin(url, baseUrl)) {
        for (const char* name : sessionHeaders)
            request.headers.remove(name);
    }
    QNetworkRequest networkRequest(url);
    for (const auto& [name, value] : request.headers.entries())
        networkRequest.setRawHeader(name, value);
    // A redirect is answered as it came, never followed: following one would carry the session's headers
    // (and the request's body) to wherever the answer points, and take that place's answer as the server's.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return networkRequest;
}

// The time-outs of one request. Until the request has gone out the connect time-out runs; after that the receive
// time-out runs and restarts with every piece of the answer, so a slow but steady download is not cut off. The
// total time-out runs over all of it, so a server sending a byte now and then cannot hold the call for ever. One
// timer watches whichever of them ends first, and aborts the reply when it does.
class ReplyWatch
{
public:
    ReplyWatch(QNetworkReply* reply, const HttpRequest& request)
        : _connectTimeout(request.connectTimeout)
        , _receiveTimeout(request.receiveTimeout)
        , _deadline(request.totalTimeout)
    {
        _timer.setSingleShot(true);
        QObject::connect(&_timer, &QTimer::timeout, reply, [this, reply] {
            timedOut = _watchesDeadline || _isReceiving ? HttpFailureKind::ReceiveTimeout
                                                        : HttpFailureKind::ConnectionTimeout;
            isPastDeadline = _watchesDeadline;
            reply->abort();
        });
        const auto startReceiving = [this] {
            _isReceiving = true;
            arm();
        };
        QObject::connect(reply, &QNetworkReply::requestSent, &_timer, startReceiving);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &_timer, startReceiving);
        QObject::connect(reply, &QNetworkReply::downloadProgress, &_timer, startReceiving);
        // An answer handed on in pieces runs as long as its reader takes it, once its body has begun.
        if (request.readBody) {
            QObject::connect(reply, &QNetworkReply::downloadProgress, &_timer, [this](qint64 received, qint64) {
                if (received > 0 && !_deadline.isForever()) {
                    _deadline = QDeadlineTimer(QDeadlineTimer::Forever);
                    arm();
                }
            });
        }
        arm();
    }
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;

    // What the reply's other watchers connect under: they end with the watch.
    QObject* context() { return &_timer; }
    void stop() { _timer.stop(); }

    std::optional<HttpFailureKind> timedOut {};
    bool isPastDeadline = false;

private:
    void arm()
    {
        const std::chrono::milliseconds phase = _isReceiving ? _receiveTimeout : _connectTimeout;
        const std::chrono::milliseconds left {std::max<qint64>(_deadline.remainingTime(), 0)};
        _watchesDeadline = !_deadline.isForever() && left <= phase;
        _timer.start(_watchesDeadline ? left : phase);
    }

    std::chrono::milliseconds _connectTimeout;
    std::chrono::milliseconds _receiveTimeout;
    QDeadlineTimer _deadline;
    QTimer _timer;
    bool _isReceiving = false;
    bool _watchesDeadline = false;
};

// The answer, read as it comes and counted after decompression, so one past the limit is dropped as soon as it
// shows: by its announced length, or by what has come of it. What has come is read a slice per turn of the event
// loop, straight behind what was read before.
class AnswerReader
{
public:
    AnswerReader(QNetworkReply* reply, qint64 limitBytes, QObject* context)
        : _reply(reply)
        , _limitBytes(limitBytes)
        , _context(context)
    {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, context, [this] { takeAnnouncedLength(); });
        QObject::connect(reply, &QNetworkReply::readyRead, context, [this] {
            if (!_isReadQueued && !isHandedOn())
                readOnTurn();
        });
    }

    // A successful answer is handed on in pieces (HttpRequest::readBody) rather than gathered here.
    void handOnSuccess() { _handsOnSuccess = true; }
    bool isHandedOn() const { return _handsOnSuccess && _reply && isSuccess(*_reply); }
    AnswerReader(const AnswerReader&) = delete;
    AnswerReader& operator=(const AnswerReader&) = delete;

    // Reads a slice of what has come; true when more is waiting.
    bool readSlice()
    {
        const qint64 available = _reply ? _reply->bytesAvailable() : 0;
        if (isTooLarge || available <= 0)
            return false;
        if (received.size() + available > _limitBytes) {
            stopTooLarge();
            return false;
        }
        const qsizetype start = received.size();
        const qint64 slice = std::min(available, answerReadSlice);
        received.resize(start + qsizetype(slice));
        const qint64 read = _reply->read(received.data() + start, slice);
        received.resize(start + qsizetype(std::max<qint64>(read, 0)));
        return read > 0 && _reply->bytesAvailable() > 0;
    }

    HttpAnswerSize size() const { return HttpAnswerSize {receivedBytes(), announcedBytes, _limitBytes}; }
    qint64 receivedBytes() const { return qint64(received.size()) + handedOnBytes; }

    QByteArray received {};
    // What was handed on in pieces rather than gathered.
    qint64 handedOnBytes = 0;
    std::optional<qint64> announcedBytes {};
    bool isTooLarge = false;

private:
    void takeAnnouncedLength()
    {
        const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid())
            return;
        announcedBytes = length.toLongLong();
        // A compressed answer announces its compressed length, and is only ever longer once inflated.
        if (isHandedOn())
            return;
        if (*announcedBytes > _limitBytes) {
            stopTooLarge();
            return;
        }
        if (!isCompressed(*_reply))
            received.reserve(qsizetype(*announcedBytes));
    }

    // Aborted from the event loop, not from inside the reply's own signal: the abort ends the wait at once, and the
    // caller's objects must not go while the reply is still emitting.
    void stopTooLarge()
    {
        if (isTooLarge)
            return;
        isTooLarge = true;
        QMetaObject::invokeMethod(
            _reply, [reply = _reply] { reply->abort(); }, Qt::QueuedConnection);
    }

    // What is left after a slice is read in a later turn of the event loop.
    void readOnTurn()
    {
        _isReadQueued = false;
        if (readSlice()) {
            _isReadQueued = true;
            QMetaObject::invokeMethod(
                _context, [this] { readOnTurn(); }, Qt::QueuedConnection);
        }
    }

    QPointer<QNetworkReply> _reply;
    qint64 _limitBytes = 0;
    QObject* _context = nullptr;
    bool _isReadQueued = false;
    bool _handsOnSuccess = false;
};

// Resumes the coroutine that waits for more of a reply (a piece, or its end) from a later turn of the event loop,
// never from inside the reply's own signal.
class ReplyWaker
{
public:
    explicit ReplyWaker(QNetworkReply* reply)
    {
        QObject::connect(reply, &QNetworkReply::readyRead, &_context, [this] { wake(); });
        QObject::connect(reply, &QNetworkReply::finished, &_context, [this] { wake(); });
    }
    ReplyWaker(const ReplyWaker&) = delete;
    ReplyWaker& operator=(const ReplyWaker&) = delete;

    struct Wait
    {
        ReplyWaker& waker;
        bool await_ready() const noexcept { return std::exchange(waker._isDue, false); }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { waker._waiting = waiting; }
        void await_resume() const noexcept { }
    };
    // Waits until the reply has more, or has ended, since the last wait.
    Wait more() { return Wait {*this}; }

private:
    void wake()
    {
        _isDue = true;
        QMetaObject::invokeMethod(
            &_context,
            [this] {
                const std::coroutine_handle<> waiting = std::exchange(_waiting, {});
                if (waiting) {
                    _isDue = false;
                    waiting.resume();
                }
            },
            Qt::QueuedConnection);
    }

    // What the waker's calls run under: they go with it.
    QObject _context;
    bool _isDue = false;
    std::coroutine_handle<> _waiting {};
};

// Throws when the answer did not come whole for the client's own reasons: past the size limit, or a time-out.
void requireWithinLimits(const ReplyWatch& watch, AnswerReader& answer, const HttpRequest& request, qint64 limitBytes)
{
    if (answer.isTooLarge) {
        const HttpAnswerSize size = answer.size();
        answer.received.clear();
        throw HttpException(HttpFailureKind::AnswerTooLarge,
                            QStringLiteral("The server's answer is larger than the limit of %1 MB; none of it was kept")
                                .arg(megabytes(limitBytes)),
                            request,
                            std::nullopt,
                            size);
    }
    if (watch.timedOut == HttpFailureKind::ConnectionTimeout) {
        throw HttpException(*watch.timedOut,
                            QStringLiteral("Connection timeout: no connection to the server within %1 s")
                                .arg(seconds(request.connectTimeout)),
                            request);
    }
    if (watch.isPastDeadline) {
        throw HttpException(*watch.timedOut,
                            QStringLiteral("Request timeout: the server did not finish answering within %1 s")
                                .arg(seconds(request.totalTimeout)),
                            request);
    }
    if (watch.timedOut == HttpFailureKind::ReceiveTimeout) {
        throw HttpException(*watch.timedOut,
                            QStringLiteral("Receive timeout: the server did not answer within %1 s")
                                .arg(seconds(request.receiveTimeout)),
                            request);
    }
}

// The answer's status; throws when none came (the connection failed) or when a success came cut short.
int answeredStatus(const QNetworkReply& reply, AnswerReader& answer, const HttpRequest& request)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw HttpException(
            kindOf(reply.error()), QStringLiteral("Connection error: %1").arg(reply.errorString()), request);
    }
    const int statusCode = status.toInt();
    // The status came whole; what followed it did not: a lost connection, or less than the announced length.
    // Only a success is failed for it: an error status stays the error it is, with what came of its body.
    // (A HEAD answer announces the length of a body it never sends.)
    const bool isShort = request.method != "HEAD" && !isCompressed(reply) && answer.announcedBytes
        && answer.receivedBytes() < *answer.announcedBytes;
    if (statusCode >= 200 && statusCode < 300 && (isTransportError(reply.error()) || isShort)) {
        const HttpAnswerSize size = answer.size();
        const QString cause
            = reply.error() != QNetworkReply::NoError ? reply.errorString() : QStringLiteral("the connection ended");
        answer.received.clear();
        throw HttpException(HttpFailureKind::AnswerCutShort,
                            QStringLiteral("The server's answer was cut short after %1 bytes: %2")
                                .arg(QString::number(size.receivedBytes), cause),
                            request,
                            std::nullopt,
                            size);
    }
    return statusCode;
}

// A whole answer: a success as the response, a redirect or any other status as the failure it is.
HttpResponse successOrThrow(HttpResponse response, HttpRequest request)
{
    const int statusCode = response.statusCode;
    if (statusCode >= 200 && statusCode < 300) {
        response.request = std::move(request);
        return response;
    }
    response.request = request;
    if (statusCode >= 300 && statusCode < 400) {
        throw HttpException(
            HttpFailureKind::BadResponse,
            QStringLiteral("The server answered with a redirect (status %1), which is not followed").arg(statusCode),
            std::move(request),
            std::move(response));
    }
    throw HttpException(HttpFailureKind::BadResponse,
                        QStringLiteral("The server answered with status %1").arg(statusCode),
                        std::move(request),
                        std::move(response));
}

// Hands a successful answer's body to `readBody` as it arrives, a slice at a time, until the reply ends; any
// other answer is left to the AnswerReader, which gathers it as usual.
QCoro::Task<> handOnPieces(QNetworkReply& reply,
                           ReplyWaker& waker,
                           AnswerReader& answer,
                           AnswerAhead& ahead,
                           std::function<QCoro::Task<>(QByteArray)> readBody)
{
    for (;;) {
        QByteArray piece = isSuccess(reply) ? ahead.take(answerReadSlice) : QByteArray();
        if (!piece.isEmpty()) {
            answer.handedOnBytes += piece.size();
            QCoro::Task<> taking = readBody(std::move(piece));
            co_await std::move(taking);
            continue;
        }
        if (reply.isFinished())
            co_return;
        ReplyWaker::Wait more = waker.more();
        co_await more;
    }
}

} // namespace

QCoro::Task<HttpResponse> HttpClient::_transmit(HttpRequest request)
{
    const QNetworkRequest networkRequest = networkRequestFor(request, urlFor(request), _options.baseUrl);
    const QByteArray payload = request.body ? QByteArray::fromStdString(request.body->dump()) : QByteArray();
    QPointer<QNetworkReply> reply = _network->sendCustomRequest(networkRequest, request.method, payload);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> replyOwner(reply.data(),
                                                                        [](QNetworkReply* r) { r->deleteLater(); });
    ReplyWatch watch(reply, request);
    AnswerReader answer(reply, _options.maxAnswerBytes, watch.context());
    if (request.whenSent)
        QObject::connect(reply, &QNetworkReply::requestSent, watch.context(), request.whenSent);

    if (request.readBody) {
        reply->setReadBufferSize(handedOnBuffer);
        answer.handOnSuccess();
        AnswerAhead ahead(reply, handedOnBuffer);
        // Goes before `ahead`, and the connection with it.
        QObject aheadContext;
        QObject::connect(reply, &QNetworkReply::readyRead, &aheadContext, [&ahead, reply = reply.data()] {
            if (isSuccess(*reply))
                ahead.setAsideExcess();
        });
        ReplyWaker waker(reply);
        std::exception_ptr readerFailure;
        try {
            co_await handOnPieces(*reply, waker, answer, ahead, request.readBody);
        } catch (...) {
            readerFailure = std::current_exception();
        }
        if (readerFailure) {
            watch.stop();
            reply->abort();
            std::rethrow_exception(readerFailure);
        }
    } else {
        co_await reply.data();
    }
    watch.stop();
    while (answer.readSlice()) {
        QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(turn);
    }
    requireWithinLimits(watch, answer, request, _options.maxAnswerBytes);

    HttpResponse response;
    response.statusCode = answeredStatus(*reply, answer, request);
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.set(name, value);
    replyOwner.reset();
    response.rawBody = std::move(answer.received);
    response.body = co_await decodeBody(response.rawBody);
    co_return successOrThrow(std::move(response), std::move(request));
}

} // namespace ledrovo
