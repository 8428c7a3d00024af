#pragma once

#include "ui/common/mainwindowops.h"

#include <QStringList>

/// Stands in for the main window in window tests: keeps what it is told.
class RecordingMainOps : public MainWindowOps {
public:
    void setStatus(const QString &s) override { status = s.isEmpty() ? QStringLiteral("Ready") : s; statuses << status; }
    void setUserCnt(bool adding) override { userCount += adding ? 1 : -1; }
    void admNotifyStatus(bool opened) override { adminCount += opened ? 1 : -1; }
    void setInvTracking(bool on) override { tracking = on; }
    void updateViews(const QString &, int, const QString &, int) override {}

    QString status = QStringLiteral("Ready");
    QStringList statuses;
    int userCount = 0;
    int adminCount = 0;
    bool tracking = false;
};
