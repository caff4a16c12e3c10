#pragma once
// What every request of the integrations shares: the timeout, loopback without a proxy, and
// an error message that names the request.

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace trelvio {

// Starts the request on manager and calls exactly one of the two handlers when it ends.
// requestName names the request in the error message (its path; never a secret).
using ReplyBodyHandler = std::function<void(const QByteArray& body)>;
using ReplyErrorHandler = std::function<void(const QString& message)>;

enum class HttpMethod { Get, Post };

void StartHttpRequest(QNetworkAccessManager& manager, HttpMethod method, QNetworkRequest request,
                      const QByteArray& body, int timeoutMs, const QString& requestName,
                      ReplyBodyHandler onBody, ReplyErrorHandler onError);

} // namespace trelvio
