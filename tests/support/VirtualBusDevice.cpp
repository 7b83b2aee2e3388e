/*
 * Joins a simulated device to the bus through Qt signals. The constructor creates the bus device,
 * ties its framesReceived signal to Answer and waits for the connection. From then on, answers go
 * out only while this object's thread processes events.
 */
#include "VirtualBusDevice.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <stdexcept>

QString VirtualCanInterface() {
    static const QString interface = [] {
        // Port 0 lets the system pick a free port; the probe closes so that the bus's server can
        // listen there.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("tcp://127.0.0.1:%1/can0").arg(port);
    }();
    return interface;
}

VirtualBusDevice::VirtualBusDevice(simulated_device::SafetyDevice& device) : device_(device) {
    QString why;
    bus_.reset(QCanBus::instance()->createDevice("virtualcan", VirtualCanInterface(), &why));
    if (!bus_) {
        throw std::runtime_error("no virtual CAN bus: " + why.toStdString());
    }
    connect(bus_.get(), &QCanBusDevice::framesReceived, this, &VirtualBusDevice::Answer);
    bus_->connectDevice();
    QElapsedTimer waited;
    waited.start();
    // Connecting needs events, so the wait runs an event loop in short turns. The 100 ms timer
    // ends a turn without a state change, so the 5 s limit is checked again.
    while (bus_->state() != QCanBusDevice::ConnectedState && waited.elapsed() < 5000) {
        QEventLoop loop;
        connect(bus_.get(), &QCanBusDevice::stateChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (bus_->state() != QCanBusDevice::ConnectedState) {
        throw std::runtime_error("the virtual CAN bus did not connect");
    }
}

VirtualBusDevice::~VirtualBusDevice() = default;

void VirtualBusDevice::Answer() {
    // One signal can stand for several frames, so the queue is emptied.
    while (bus_->framesAvailable() > 0) {
        const QCanBusFrame received = bus_->readFrame();
        const QByteArray payload = received.payload();
        simulated_device::Frame frame;
        frame.id = static_cast<std::uint16_t>(received.frameId());
        // A longer payload is cut: 12 bytes give length 8.
        frame.length = static_cast<std::uint8_t>(std::min<qsizetype>(payload.size(), 8));
        std::copy_n(payload.begin(), frame.length, frame.data.begin());
        for (const simulated_device::Frame& answer : device_.Hear(frame)) {
            bus_->writeFrame(QCanBusFrame(
                answer.id,
                QByteArray(reinterpret_cast<const char*>(answer.data.data()), answer.length)));
        }
    }
}
