/*
 * Accepts analyser connections over TCP and gives each socket its own LisSession. The session's
 * hooks write replies back to the socket, store complete messages in the inbox and report progress
 * through note(). A single-shot timer per socket fires the session's time-out when bytes stop in
 * the middle of a transfer. InboxWorker gathers import requests that arrive within 50 ms into one
 * runNow(), which opens its database connection on first use and emits one line per imported
 * message.
 */
#include "laboratory/LisListener.h"

#include "laboratory/LisSession.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace tj::laboratory {

LisListener::LisListener(const LabInbox& inbox, QObject* parent) : QObject(parent), inbox_(inbox)
{
    connect(&server_, &QTcpServer::newConnection, this, &LisListener::accept);
}

LisListener::~LisListener() = default;

bool LisListener::listen(const QHostAddress& address, quint16 port, QString* error)
{
    QString why;
    // The inbox is prepared before the server listens, so no connection is accepted while its
    // messages would have nowhere to go.
    if (!inbox_.prepare(&why)) {
        if (error)
            *error = why;
        return false;
    }
    if (!server_.listen(address, port)) {
        if (error)
            *error = QStringLiteral("无法在 %1:%2 监听：%3").arg(address.toString()).arg(port).arg(server_.errorString());
        return false;
    }
    return true;
}

quint16 LisListener::port() const
{
    return server_.serverPort();
}

void LisListener::accept()
{
    // Drains every pending connection until nextPendingConnection returns null, so connections
    // queued together are all set up in one call.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QString peer = QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
        // The timer is a child of the socket and is destroyed with it when deleteLater runs.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        // Replies sent after the socket is destroyed find the QPointer null and are dropped.
        QPointer<QTcpSocket> guarded(socket);

        LisSession::Hooks hooks;
        hooks.send = [guarded](const QByteArray& bytes) {
            if (guarded) {
                guarded->write(bytes);
                guarded->flush();
            }
        };
        // A message counts as stored only once inbox_.store returns a name. Any exception becomes
        // the reason the session puts into its reply. Hl7 gets the .hl7 extension; every other
        // format gets .astm.
        hooks.store = [this, peer](const QByteArray& bytes, Format format, QString* reason) {
            try {
                const QString name = inbox_.store(bytes, format == Format::Hl7 ? QStringLiteral(".hl7") : QStringLiteral(".astm"));
                emit note(QStringLiteral("收到 %1（来自 %2）").arg(name, peer));
                emit messageStored(name);
                return true;
            } catch (const std::exception& e) {
                *reason = QString::fromUtf8(e.what());
                emit note(QStringLiteral("来自 %1 的消息无法保存：%2").arg(peer, *reason));
                return false;
            }
        };
        hooks.now = [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")); };
        hooks.note = [this, peer](const QString& text) { emit note(peer + QLatin1Char(' ') + text); };
        // The session is shared by the socket's lambdas, so it lives until the socket is destroyed
        // and its connections go with it.
        auto session = std::make_shared<LisSession>(hooks);

        // The timer restarts after each read while a message is unfinished and stops otherwise.
        // With 30000 ms, a sender silent for 40 s mid-transfer has that transfer dropped.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, session, timer, this] {
            session->receive(socket->readAll());
            if (session->busy())
                timer->start(timeoutMs_);
            else
                timer->stop();
        });
        connect(timer, &QTimer::timeout, socket, [session] { session->timeout(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, session, peer] {
            if (session->busy())
                emit note(QStringLiteral("%1 在消息中途断开，未完成的消息未保存").arg(peer));
            --connections_;
            socket->deleteLater();
        });
    }
}

// ---------------------------------------------------------------- worker

InboxWorker::InboxWorker(const LabInbox& inbox, std::function<std::unique_ptr<db::Connection>()> open)
    : inbox_(inbox), open_(std::move(open))
{
}

InboxWorker::~InboxWorker() = default;

void InboxWorker::run()
{
    // The timer is created on the first call, on the thread running run(). An active timer is not
    // restarted, so the 50 ms window counts from the first request, and requests inside it
    // collapse into one runNow().
    if (!gather_) {
        gather_ = new QTimer(this);
        gather_->setSingleShot(true);
        gather_->setInterval(50);
        connect(gather_, &QTimer::timeout, this, &InboxWorker::runNow);
    }
    if (!gather_->isActive())
        gather_->start();
}

void InboxWorker::runNow()
{
    // If opening fails, connection_ stays null, so the next run tries to open it again.
    if (!connection_) {
        try {
            connection_ = open_();
        } catch (const std::exception& e) {
            emit failedToOpen(db::ChineseMessage(e));
            return;
        }
    }
    try {
        InboxRunner runner(*connection_, inbox_);
        for (const FileResult& f : runner.runInbox())
            for (const MessageSummary& m : f.messages)
                emit imported(m.line());
    } catch (const std::exception& e) {
        // The files stay in the folders; the next run takes them again.
        emit imported(QStringLiteral("导入收件箱时出错：") + db::ChineseMessage(e));
    }
}

}  // namespace tj::laboratory
