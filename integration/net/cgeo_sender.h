#pragma once
// Hands messages to the C-GEO host over its local socket: one frame per message, nothing
// comes back.

#include "integration/cgeo.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace trelvio {

class CgeoSender {
public:
    explicit CgeoSender(QString hostName, int timeoutMs = 5000)
        : hostName_(std::move(hostName)), timeoutMs_(timeoutMs) {}

    // Connects, writes one frame per message and disconnects. False with a message when the
    // host is unknown or not listening, or the write does not finish in time; the caller's
    // data is untouched either way.
    bool send(const std::vector<CgeoMessage>& messages, QString* error) const;

    // One point message per point in list order; an empty list sends nothing.
    bool sendPoints(const std::vector<tsppoint>& points, QString* error) const;
    bool sendReport(const QStringList& memoLines, bool htmlShown, QString* error) const;

private:
    QString hostName_;
    int timeoutMs_;
};

} // namespace trelvio
