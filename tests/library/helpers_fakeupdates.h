#pragma once

#include "library/appupdates.h"

// An update backend driven by the test: it reports what the test tells it to, through the same
// delegate questions and notices as the real one.
class FakeUpdateBackend : public UpdateBackend {
public:
    bool canCheck = false;
    bool automatic = false;
    int starts = 0;
    int backgroundChecks = 0;
    int userChecks = 0;
    // canCheckForUpdates as the delegate saw it when the updater was started.
    bool canCheckAtStart = false;

    bool canCheckForUpdates() const override { return canCheck; }
    void startUpdater() override { ++starts; }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void checkForUpdatesInBackground() override { ++backgroundChecks; }
    void checkForUpdates() override { ++userChecks; }

    void setCanCheck(bool value)
    {
        canCheck = value;
        Q_EMIT canCheckForUpdatesChanged(value);
    }

    // A scheduled check found `version`; returns whether the program took the showing over.
    bool scheduledCheckFinds(const QString &version)
    {
        const UpdateItem item{version, {}};
        const bool gentle = delegate()->supportsGentleScheduledUpdateReminders()
            && !delegate()->shouldHandleShowingScheduledUpdate(item, false);
        delegate()->willHandleShowingUpdate(!gentle, item);
        return gentle;
    }
};
