/*
 * Starts one HTTP request for the integrations and reports the outcome through exactly one of two
 * callbacks. The proxy choice and the transfer timeout are set before sending. Each reply
 * schedules its own deletion once it has finished.
 */
#include "integration/net/http.h"

#include "common/language.h"
#include "integration/cloud.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

namespace trelvio {

namespace {

QString ErrorMessage(const QNetworkReply& reply, const QString& requestName, int timeoutMs)
{
    const auto code = reply.error();
    // Both codes produce the timeout text. timeoutMs is shown in seconds, so 30000 gives 30 and
    // 2500 gives 2.5.
    if (code == QNetworkReply::TimeoutError || code == QNetworkReply::OperationCanceledError)
        return TranslateMsg("msgRequestTimeout", "Serwer nie odpowiedział na żądanie %1 w ciągu %2 s.")
            .arg(requestName, QString::number(timeoutMs / 1000.0));
    return TranslateMsg("msgRequestFailed", "Żądanie %1 nie powiodło się: %2")
        .arg(requestName, reply.errorString());
}

} // namespace

void StartHttpRequest(QNetworkAccessManager& manager, HttpMethod method, QNetworkRequest request,
                      const QByteArray& body, int timeoutMs, const QString& requestName,
                      ReplyBodyHandler onBody, ReplyErrorHandler onError)
{
    // A proxy has no business with the local machine.
    manager.setProxy(IsLoopbackHost(request.url().host()) ? QNetworkProxy(QNetworkProxy::NoProxy)
                                                          : QNetworkProxy(QNetworkProxy::DefaultProxy));
    // The request is aborted when no data moves for timeoutMs, and that abort arrives as one of
    // the error codes handled in ErrorMessage.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply =
        method == HttpMethod::Post ? manager.post(request, body) : manager.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, requestName, timeoutMs, onBody = std::move(onBody),
                      onError = std::move(onError)]() {
                         // The reply stays alive until control returns to the event loop, so it
                         // can still be read below.
                         reply->deleteLater();
                         if (reply->error() != QNetworkReply::NoError)
                             onError(ErrorMessage(*reply, requestName, timeoutMs));
                         else
                             onBody(reply->readAll());
                     });
}

} // namespace trelvio
