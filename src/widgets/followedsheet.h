// FollowedSheet: one sheet or alert shown exactly while a request of the window's state is present.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <concepts>
#include <functional>
#include <optional>
#include <utility>

namespace FollowedSheetDetail {

// What tells two requests apart: `identity()`, else `id` (a field or an accessor), else the request itself.
template <typename Request>
QVariant identityOf(const Request &request)
{
    if constexpr (requires { request.identity(); })
        return QVariant::fromValue(request.identity());
    else if constexpr (requires { request.id(); })
        return QVariant::fromValue(request.id());
    else if constexpr (requires { request.id; })
        return QVariant::fromValue(request.id);
    else
        return QVariant::fromValue(request);
}

} // namespace FollowedSheetDetail

// Keeps one window-modal sheet in step with its request, called on every render:
//   m_tagSheet.follow(m_state.tagEditor(), [&] { return new TagSheet(...); },
//                     [this] { m_state.setTagEditor(std::nullopt); });
// A new request (a new identity) builds the sheet and opens it with `open()`; a request that goes
// away, or is replaced, closes the sheet without calling `finished`; the user closing the sheet
// calls `finished`, which clears the request. The sheet is deleted once closed.
template <typename Dialog>
class FollowedSheet {
public:
    FollowedSheet() = default;
    FollowedSheet(const FollowedSheet &) = delete;
    FollowedSheet &operator=(const FollowedSheet &) = delete;
    ~FollowedSheet() { dismiss(); }

    // `request`: the request, or nothing when the sheet must be closed.
    template <typename Request, typename Build>
    void follow(const std::optional<Request> &request, Build &&build, std::function<void()> finished = {})
    {
        followIdentity(request ? FollowedSheetDetail::identityOf(*request) : QVariant(), std::forward<Build>(build),
                       std::move(finished));
    }

    // A request that is only on or off (a picker that is shown or not).
    template <typename Build>
    void follow(bool requested, Build &&build, std::function<void()> finished = {})
    {
        followIdentity(requested ? QVariant(true) : QVariant(), std::forward<Build>(build), std::move(finished));
    }

    // The open sheet, if any.
    Dialog *get() const { return m_dialog; }
    operator Dialog *() const { return m_dialog; }
    Dialog *operator->() const { return m_dialog; }
    explicit operator bool() const { return m_dialog; }

    // Closes the sheet without calling its `finished`.
    void dismiss()
    {
        if (!m_dialog)
            return;
        Dialog *closing = m_dialog;
        m_dialog = nullptr;
        m_identity = QVariant();
        QObject::disconnect(closing, &QDialog::finished, nullptr, nullptr);
        closing->done(QDialog::Rejected);
        closing->deleteLater();
    }

private:
    template <typename Build>
    void followIdentity(const QVariant &identity, Build &&build, std::function<void()> finished)
    {
        if (m_dialog && identity != m_identity)
            dismiss();
        if (!identity.isValid() || m_dialog)
            return;
        Dialog *dialog = build();
        if (!dialog)
            return;
        m_dialog = dialog;
        m_identity = identity;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, finished = std::move(finished)] {
            if (m_dialog != dialog)
                return;
            m_dialog = nullptr;
            m_identity = QVariant();
            if (finished)
                finished();
        });
        dialog->open();
    }

    QPointer<Dialog> m_dialog;
    QVariant m_identity;
};
