/*
 * Connects one Qt CAN device and offers it as blocking calls. The constructor returns only with a
 * connected device or raises Exception, so the other methods can rely on device_ being there. Send
 * and Receive check the connection through ThrowIfFailed. The constructor and Receive both sleep
 * in Wait, which may return early, so each calls it in a loop against its own deadline.
 */
#include "QtCanBus.h"

#include "common/Exception.h"
#include "i18n/Messages.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cstring>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string PluginList() {
    std::string list;
    for (const QString& plugin : QCanBus::instance()->plugins()) {
        list += (list.empty() ? "" : ", ") + plugin.toStdString();
    }
    return list;
}

/// The frame as CANopen has it; nothing for a frame CANopen never sends (an error frame, a remote
/// request, a 29-bit identifier, more than eight data bytes).
std::optional<CanFrame> ClassicFrame(const QCanBusFrame& frame) {
    const QByteArray payload = frame.payload();
    // Frames this device sent itself and got back as local echo are dropped too, so a request is
    // not taken for a response.
    if (frame.frameType() != QCanBusFrame::DataFrame || frame.hasExtendedFrameFormat() ||
        frame.hasLocalEcho() || payload.size() > static_cast<qsizetype>(kCanDataMax) ||
        frame.frameId() > 0x7FF) {
        return std::nullopt;
    }
    CanFrame classic{
        static_cast<std::uint16_t>(frame.frameId()), static_cast<std::uint8_t>(payload.size()), {}};
    // The length is checked above; the copy checks it again against the frame's room.
    std::memcpy(classic.data.data(), payload.constData(), static_cast<std::size_t>(payload.size()));
    return classic;
}

} // namespace

QtCanBus::QtCanBus(const CanBusAddress& address, std::optional<int> bitRate, Language language)
    : address_(address), language_(language) {
    if (!QCanBus::instance()->plugins().contains(Q(address.plugin))) {
        throw Exception(Say(Message::CanBusNoPlugin, language, {address.plugin, PluginList()}));
    }
    QString why;
    device_.reset(QCanBus::instance()->createDevice(Q(address.plugin), Q(address.interface), &why));
    if (!device_) {
        throw Exception(
            Say(Message::CanBusCannotConnect, language, {address.Text(), why.toStdString()}));
    }
    // Set before connectDevice, so that the connection is opened with this rate.
    if (bitRate) {
        device_->setConfigurationParameter(QCanBusDevice::BitRateKey, QVariant(*bitRate));
    }
    if (!device_->connectDevice()) {
        throw Exception(Say(Message::CanBusCannotConnect, language,
                            {address.Text(), device_->errorString().toStdString()}));
    }
    // connectDevice may return while the device is still connecting, so the state is followed
    // until it changes or the time is up. Any device signal ends Wait, hence the loop.
    const auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
    while (device_->state() == QCanBusDevice::ConnectingState &&
           std::chrono::steady_clock::now() < deadline) {
        Wait(std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                          std::chrono::steady_clock::now()));
    }
    // Reached on a timeout as well as on a failed connection; DeviceError then gives the device's
    // own text, or the timeout message where it has none.
    if (device_->state() != QCanBusDevice::ConnectedState) {
        throw Exception(Say(Message::CanBusCannotConnect, language,
                            {address.Text(), DeviceError(Message::CanBusConnectTimeout)}));
    }
}

QtCanBus::~QtCanBus() {
    if (device_ && device_->state() == QCanBusDevice::ConnectedState) {
        device_->disconnectDevice();
    }
}

void QtCanBus::Send(const CanFrame& frame) {
    ThrowIfFailed();
    const QCanBusFrame out(
        frame.id, QByteArray(reinterpret_cast<const char*>(frame.data.data()), frame.length));
    if (!device_->writeFrame(out)) {
        throw Exception(Say(Message::CanBusFailed, language_,
                            {address_.Text(), device_->errorString().toStdString()}));
    }
}

void QtCanBus::DiscardReceived() {
    // Lets Qt deliver what is already pending, so that the clear below removes those frames too.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    device_->clear(QCanBusDevice::Input);
}

std::optional<CanFrame> QtCanBus::Receive(std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        // Queued frames are read before the connection and the deadline are checked. So a frame
        // that arrived before a disconnect is still returned, and a wait of 0 ms still picks up
        // what is queued. Frames that ClassicFrame rejects are skipped without extending the
        // deadline.
        while (device_->framesAvailable() > 0) {
            if (const std::optional<CanFrame> frame = ClassicFrame(device_->readFrame())) {
                return frame;
            }
        }
        ThrowIfFailed();
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return std::nullopt;
        }
        // Rounded up: with 0.4 ms left this waits 1 ms, where rounding down would give 0 and spin
        // until the deadline.
        Wait(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    }
}

// Whichever comes first ends the local loop: the timer, received frames, an error or a change of
// state. It does not tell which, so callers look at the device again afterwards.
void QtCanBus::Wait(std::chrono::milliseconds within) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(device_.get(), &QCanBusDevice::framesReceived, &loop, &QEventLoop::quit);
    QObject::connect(device_.get(), &QCanBusDevice::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(device_.get(), &QCanBusDevice::stateChanged, &loop, &QEventLoop::quit);
    timer.start(within);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtCanBus::ThrowIfFailed() const {
    if (device_->state() == QCanBusDevice::ConnectedState) {
        return;
    }
    throw Exception(Say(Message::CanBusFailed, language_,
                        {address_.Text(), DeviceError(Message::CanBusDisconnected)}));
}

std::string QtCanBus::DeviceError(Message otherwise) const {
    return device_->error() != QCanBusDevice::NoError ? device_->errorString().toStdString()
                                                      : Say(otherwise, language_);
}
