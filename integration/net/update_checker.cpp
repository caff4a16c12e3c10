/*
 * Fetches the version file asynchronously, trying each candidate name in turn. check stores the
 * base address, the names and the title, then tryName walks the list. The first successful body
 * becomes a verdict, each error moves on to the next name, and running out of names emits failed.
 * Both outcomes clear busy_ and end with finished.
 */
#include "integration/net/update_checker.h"

#include "integration/net/http.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace trelvio {

UpdateChecker::UpdateChecker(QObject* parent) : UpdateChecker(LoadUpdateSettings(), parent) {}

UpdateChecker::UpdateChecker(UpdateSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), manager_(new QNetworkAccessManager(this))
{
}

bool UpdateChecker::check(const QString& languageName, const QString& title)
{
    if (busy_)
        return false;
    busy_ = true;
    base_ = QUrl(settings_.downloadAddress.trimmed());
    names_ = UpdateFileNames(languageName);
    title_ = title;
    tryName(0);
    return true;
}

void UpdateChecker::tryName(int index)
{
    // An invalid or hostless address is caught here, so it reports the same way as an unreachable
    // server.
    if (index >= names_.size() || !base_.isValid() || base_.host().isEmpty()) {
        busy_ = false;
        Q_EMIT failed(UpdateServerUnreachableMessage());
        Q_EMIT finished();
        return;
    }
    const QUrl url = UpdateFileUrl(base_, names_.at(index));
    StartHttpRequest(
        *manager_, HttpMethod::Get, QNetworkRequest(url), {}, settings_.timeoutMs, url.path(),
        [this](const QByteArray& body) {
            busy_ = false;
            Q_EMIT verdictReady(CompareWithVersionFile(title_, ParseVersionFile(body)));
            Q_EMIT finished();
        },
        [this, index](const QString&) { tryName(index + 1); });
}

} // namespace trelvio
