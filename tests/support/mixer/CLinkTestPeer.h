#pragma once
// A scripted sender of the audio/MIDI link for tests: builds messages as data objects, sends
// them framed and reads the receiver's replies. Header-only, for the mixer's suite.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataSerializer.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "product/mixer/net/CLightTCPClient.h"

namespace Vesk::TestSupport {

class CLinkTestPeer {
public:
    explicit CLinkTestPeer(int port) : m_client("127.0.0.1", port) { m_client.SetReadTimeOut({5, 0}); }

    Audio::IO::TCPIO::CLightTCPClient& Client() { return m_client; }

    bool Send(const Serialization::CMemDataObject& message)
    {
        std::vector<unsigned char> bytes(message.GetBinarySize());
        size_t size = bytes.size();
        return message.WriteBinary(bytes.data(), size) &&
               m_client.SendFrame(reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(size));
    }

    // The next frame's payload as raw bytes ("" when none came).
    std::string ReceiveRaw()
    {
        Audio::IO::TCPIO::MessageBuffer buffer;
        if (!m_client.ReceiveFrame(buffer, 1))
            return {};
        return std::string(buffer.GetData(), size_t(buffer.GetCount()));
    }

    // The next frame parsed as a data object (empty when none came or it does not parse).
    std::unique_ptr<Serialization::CMemDataObject> Receive()
    {
        const std::string raw = ReceiveRaw();
        auto object = std::make_unique<Serialization::CMemDataObject>();
        size_t size = raw.size();
        if (raw.empty() || !object->ReadBinary(reinterpret_cast<const unsigned char*>(raw.data()), size))
            object->Clear();
        return object;
    }

    // The names of a reply's values, sorted, joined by commas.
    static std::string Keys(const Serialization::CMemDataObject& object)
    {
        std::vector<std::string> names;
        object.ForEach([&](const char* name, const auto&) { names.emplace_back(name); });
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const auto& n : names)
            joined += (joined.empty() ? "" : ",") + n;
        return joined;
    }

    // Sends a Ping and reads frames until its "Ok": the replies that came before, as keys.
    std::vector<std::string> RepliesBeforePing()
    {
        Serialization::CMemDataObject ping;
        EXPECT_TRUE(ping.WriteString("msgType", "Ping"));
        EXPECT_TRUE(Send(ping));
        std::vector<std::string> replies;
        for (int i = 0; i < 8; ++i) {
            const std::string raw = ReceiveRaw();
            if (raw == "Ok" || raw.empty())
                return replies;
            Serialization::CMemDataObject object;
            size_t size = raw.size();
            replies.push_back(object.ReadBinary(reinterpret_cast<const unsigned char*>(raw.data()), size) ? Keys(object) : "?");
        }
        return replies;
    }

private:
    Audio::IO::TCPIO::CLightTCPClient m_client;
};

inline Serialization::CMemDataObject LinkMessage(const char* type)
{
    Serialization::CMemDataObject message;
    EXPECT_TRUE(message.WriteString("msgType", type));
    return message;
}

// Audio data with channel c, sample k = (k + 1) * (c + 1) / 4096 + c / 3 (exact float values).
inline std::unique_ptr<Audio::CAudioData> RampAudio(int channels, int samples, double rate)
{
    auto data = std::make_unique<Audio::CAudioData>();
    data->SetSampleRate(rate);
    data->SetSamplesCount(uint64_t(samples));
    data->SetChannelsCount(channels);
    EXPECT_TRUE(data->AllocateSeparate());
    for (int c = 0; c < channels; ++c) {
        float* out = data->GetStream(c).GetSamplesForWriting();
        for (int k = 0; k < samples; ++k)
            out[k] = float((k + 1) * (c + 1)) / 4096.0f + float(c) / 3.0f;
    }
    return data;
}

// Adds the audio as "wpsAudio" (lossless WavPack) or as "audio" (raw data object).
inline void AddAudio(Serialization::CMemDataObject& message, Audio::CAudioData& audio, bool wavpack)
{
    if (!wavpack) {
        Audio::CAudioData* slot = &audio;
        Audio::CAudioDataSerializer serializer(&slot);
        EXPECT_TRUE(message.WriteObject("audio", serializer));
        return;
    }
    const int n = static_cast<int>(audio.GetSamplesCount());
    Audio::DSP::WavpackStreamSingleFrameEncoder encoder(audio.GetChannelsCount());
    encoder.SetFormat(n, audio.GetSampleRate());
    encoder.SetLosslessMode(3);
    std::vector<unsigned char> bytes(size_t(encoder.GetMaxEncodedSize(n)));
    const int32_t size = encoder.Encode(audio.GetStreams(), bytes.data(), n);
    ASSERT_GT(size, 0);
    EXPECT_TRUE(message.WriteData("wpsAudio", bytes.data(), size_t(size)));
}

} // namespace Vesk::TestSupport
