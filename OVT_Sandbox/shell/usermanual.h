#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// The installed HTML manual (QML context property "userManual"), handed to the desktop's opener. A
// manual that is not there, or that the desktop cannot open, is reported through openFailed() so the
// window can tell the operator, rather than nothing happening.
class UserManual : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    explicit UserManual(const QUrl& url, QObject* parent = nullptr);

    QUrl url() const { return m_url; }

    // True when the desktop took the manual; false, logged and openFailed() otherwise.
    Q_INVOKABLE bool open();

signals:
    // `message` is for the operator: what failed and where the manual was looked for.
    void openFailed(const QString& message);

private:
    bool fail(const QString& message);

    QUrl m_url;
};
