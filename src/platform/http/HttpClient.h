#pragma once

#include "platform/http/HttpException.h"
#include "platform/http/HttpHeaders.h"
#include "platform/http/HttpInterceptor.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

namespace ledrovo
{

struct HttpOptions
{
    // The REST server's build-time address unless a caller (a test) gives another.
    QUrl baseUrl = defaultBaseUrl();
    std::chrono::milliseconds connectTimeout {30000};
    std::chrono::milliseconds receiveTimeout {30000};
    // The whole call, from the first byte sent to the last one received: the receive time-out restarts with
    // every piece of the answer, so a server that trickles its answer is cut off by this one.
    std::chrono::milliseconds totalTimeout {120000};
    // The most an answer may hold, counted after decompression. A longer one fails the call (AnswerTooLarge)
    // and none of it is kept: a server, or whatever stands in its place, cannot fill the memory. An answer read
    // in pieces as it arrives (HttpRequest::readBody, the sync's pull) is bounded by its reader instead.
    qint64 maxAnswerBytes = 32 * 1024 * 1024;
    HttpHeaders headers {{"Content-Type", "application/json"}, {"Accept", "application/json"}};

    static QUrl defaultBaseUrl();
};

// A JSON client over QNetworkAccessManager with a chain of interceptors. Lives on the UI thread; a large
// answer is parsed on a worker thread, so a call never holds the window for longer than a frame.
// Redirects are never followed (a redirect is a failure), and the sign-in headers only go to the base URL's
// origin. An answer past the size limit or cut short is a failure, never a response.
class HttpClient
{
public:
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const HttpOptions& options() const { return _options; }
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    // Answers with a whole 2xx response or throws HttpException; runs the whole interceptor chain.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    QCoro::Task<HttpResponse> get(QString path, QUrlQuery query = {});
    QCoro::Task<HttpResponse> post(QString path, std::optional<Json> body = {});
    QCoro::Task<HttpResponse> patch(QString path, std::optional<Json> body = {});
    QCoro::Task<HttpResponse> deleteResource(QString path, std::optional<Json> body = {});

    // The URL a request goes to: its path appended to the base URL, or the path itself when it is a full URL.
    QUrl urlFor(const HttpRequest& request) const;

private:
    QCoro::Task<HttpResponse> _transmit(HttpRequest request);

    HttpOptions _options;
    std::unique_ptr<QNetworkAccessManager> _network;
    // The base URL as text without a closing slash, which a request's path follows.
    QString _baseText;
    std::vector<std::shared_ptr<HttpInterceptor>> _interceptors;
};

} // namespace ledrovo
