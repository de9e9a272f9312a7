// Receiving analysers' messages over TCP: every connection gets a
// LisSession (HL7 over MLLP, ASTM over LIS1-A or plain), every complete
// message is stored in the inbox before it is acknowledged, and
// messageStored() tells the importer a file is waiting.
//
//   LisListener listener(inbox);
//   listener.listen(QHostAddress::LocalHost, 2575, &error);
//   connect(&listener, &LisListener::messageStored, worker, &InboxWorker::run);
#pragma once

#include "laboratory/LabInbox.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <memory>

namespace tj::db {
class Connection;
}

namespace tj::laboratory {

class LisListener : public QObject {
    Q_OBJECT
public:
    explicit LisListener(const LabInbox& inbox, QObject* parent = nullptr);
    ~LisListener() override;

    // Listens on address:port (port 0: any free port); false with the reason.
    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    // ASTM receiver time-out between bytes of a transfer, in milliseconds.
    void setTimeout(int ms) { timeoutMs_ = ms; }
    int connectionCount() const { return connections_; }

signals:
    void messageStored(const QString& name);
    void note(const QString& text);

private:
    void accept();

    const LabInbox& inbox_;
    QTcpServer server_;
    int timeoutMs_ = 30000;
    int connections_ = 0;
};

// Imports the inbox on a thread of its own with a connection of its own, so
// that acknowledgements never wait for the database. run() may be asked for
// many times: the files that arrive within a moment are imported in one run
// (one flush to the disk for all of them); files stored while it runs are
// taken in the next.
class InboxWorker : public QObject {
    Q_OBJECT
public:
    // open: makes the worker's connection (called on the worker's thread).
    InboxWorker(const LabInbox& inbox, std::function<std::unique_ptr<db::Connection>()> open);
    ~InboxWorker() override;

public slots:
    void run();

private slots:
    void runNow();

signals:
    void imported(const QString& line);
    void failedToOpen(const QString& reason);

private:
    const LabInbox& inbox_;
    std::function<std::unique_ptr<db::Connection>()> open_;
    std::unique_ptr<db::Connection> connection_;
    QTimer* gather_ = nullptr;  // made on the worker's thread
};

}  // namespace tj::laboratory
