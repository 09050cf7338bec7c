/*
 * Carries an instance token from the component to its controller as a VST3 message with a fixed ID
 * and one int attribute. send fills in the message and notifies the peer. read checks the ID and
 * the attribute and returns the token.
 */
#include "InstanceMessage.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <cstring>

namespace vst3_adapter::InstanceMessage
{
    namespace
    {
        constexpr const char* messageId = "vst3_adapter.instance";
        constexpr const char* tokenAttribute = "token";
    } // namespace

    void send (const Steinberg::Vst::ComponentBase& sender, Steinberg::Vst::IConnectionPoint* peer, int64_t token)
    {
        if (peer == nullptr)
            return;
        // owned takes over the reference allocateMessage returned, so the message is released when
        // this IPtr goes.
        Steinberg::IPtr<Steinberg::Vst::IMessage> message = Steinberg::owned (sender.allocateMessage());
        // When the host makes no message, an SDK HostMessage is made here instead, so the token is
        // still sent.
        if (message == nullptr)
            message = Steinberg::owned (static_cast<Steinberg::Vst::IMessage*> (new Steinberg::Vst::HostMessage()));
        message->setMessageID (messageId);
        if (auto* attributes = message->getAttributes())
            attributes->setInt (tokenAttribute, token);
        peer->notify (message);
    }

    std::optional<int64_t> read (Steinberg::Vst::IMessage* message)
    {
        if (message == nullptr)
            return std::nullopt;
        const auto* id = message->getMessageID();
        auto* attributes = message->getAttributes();
        Steinberg::int64 token = 0;
        // A message with another ID, with no attributes or without the token answers nothing.
        if (id == nullptr || std::strcmp (id, messageId) != 0 || attributes == nullptr ||
            attributes->getInt (tokenAttribute, token) != Steinberg::kResultTrue)
            return std::nullopt;
        return token;
    }
} // namespace vst3_adapter::InstanceMessage
