#pragma once
// The update check's transport: fetches the version file, trying the names in order.

#include "integration/updates.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;

namespace trelvio {

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    // Settings from the [Update] section of the settings file.
    explicit UpdateChecker(QObject* parent = nullptr);
    explicit UpdateChecker(UpdateSettings settings, QObject* parent = nullptr);

    bool isBusy() const { return busy_; }

    // languageName: the active interface language; title: the program's title with its
    // version. Ignored (false) while a check runs.
    bool check(const QString& languageName, const QString& title);

Q_SIGNALS:
    // Show with PresentUpdateVerdict and open the address it returns.
    void verdictReady(const trelvio::UpdateVerdict& verdict);
    // No version file could be fetched: the message to show in an error box.
    void failed(const QString& message);
    void finished();

private:
    void tryName(int index);

    UpdateSettings settings_;
    QNetworkAccessManager* manager_;
    QUrl base_;
    QStringList names_;
    QString title_;
    bool busy_ = false;
};

} // namespace trelvio
