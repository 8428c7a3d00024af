#pragma once

#include "ui/common/mainwindowops.h"

#include <QStringList>

/// Stands in for the main window in window tests: keeps what it is told.
class RecordingMainOps : public MainWindowOps {
public:
    void SetStatus(const QString &s) override { status = s.isEmpty() ? QStringLiteral("Ready") : s; statuses << status; }
    void SetUserCnt(bool adding) override { userCount += adding ? 1 : -1; }
    void AdmNotifyStatus(bool opened) override { adminCount += opened ? 1 : -1; }
    void SetInvTracking(bool on) override { tracking = on; }
    void UpdateViews(const QString &, int, const QString &, int) override {}

    QString status = QStringLiteral("Ready");
    QStringList statuses;
    int userCount = 0;
    int adminCount = 0;
    bool tracking = false;
};
