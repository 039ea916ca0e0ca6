/*
 * Reads WAV headers, keeps a device-free model of voices, and routes music, UI sounds and the
 * listener volume to one process-wide backend. Callers reach it through Audio::backend(), which
 * installs a NullAudioBackend on demand, so no setup call is needed. Each installation raises a
 * generation counter. A MusicSource stores that counter beside its voice number and treats the
 * number as void once the two differ. The UI mute flag and the listener volume live outside the
 * backend, so they outlast a swap. Nothing here locks, so calls must not overlap between threads.
 */
#include "engine/platform/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/errors.h"

namespace qf {

namespace {

float Clamp01(float v) {
    // Written as a negation because NaN fails every comparison: `v <= 0` would let it through to
    // the return below.
    if (!(v > 0)) return 0;  // NaN too
    return v > 1 ? 1 : v;
}

// Little-endian on any host: 44 AC 00 00 gives 44100. The casts to unsigned char keep bytes of
// 0x80 and above from spreading sign bits upwards. The caller must ensure at + 4 <= b.size(), as
// operator[] does not check.
uint32_t ReadU32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t ReadU16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    uint64_t generation = 0;
    bool uiMuted = false;
    float listenerVolume = 1;
};

AudioState& State() {
    static AudioState state;
    return state;
}

std::string VolumeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

// ---- clips ----

std::string ClipFilePath(const AudioClip& clip) {
    auto file = Resources::FilePath(clip.file());
    return file ? file->string() : std::string();
}

WavInfo WavInfo::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOError("cannot open sound file '" + path + "'");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IOError("cannot read sound file '" + path + "'");
    return Parse(bytes, path);
}

WavInfo WavInfo::Parse(std::string_view b, const std::string& path) {
    auto fail = [&](const std::string& why) { return FormatError("sound file '" + path + "': " + why); };
    // The size test comes first because substr throws when its start lies past the end. The RIFF
    // size field at offset 4 is not consulted.
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") throw fail("not a RIFF/WAVE file");
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    // Chunks are skipped until the first data chunk, which ends the walk. Fewer than 8 bytes left
    // over cannot hold a chunk header and are ignored.
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint64_t size = ReadU32(b, at + 4);
        size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap. Passing
        // this test also bounds the field reads below.
        if (size > b.size() - body) throw fail("chunk '" + std::string(id) + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) throw fail("format chunk too short");
            format = ReadU16(b, body);
            channels = ReadU16(b, body + 2);
            rate = ReadU32(b, body + 4);
            blockAlign = ReadU16(b, body + 12);
            bits = ReadU16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) throw fail("data chunk before the format chunk");
            if (format != 1 && format != 3 && format != 0xFFFE) throw fail("unsupported sample format");
            // Bits round up to whole bytes: 12-bit stereo needs (12 + 7) / 8 = 2 bytes per sample
            // and a blockAlign of 4. Rejecting zeros here protects both divisions below.
            if (channels == 0 || rate == 0 || blockAlign == 0 || bits == 0 ||
                blockAlign != channels * ((bits + 7u) / 8u))
                throw fail("inconsistent format chunk");
            WavInfo info;
            // Capped so that a huge unsigned rate does not turn negative; the length still uses
            // the uncapped rate.
            info.sampleRate = static_cast<int32_t>(std::min<uint32_t>(rate, INT32_MAX));
            info.channels = channels;
            // A partial last frame is dropped. 176400 bytes at blockAlign 4 and 44100 Hz give
            // 44100 frames, or 1.0 s.
            info.frames = static_cast<int64_t>(size / blockAlign);
            info.length = static_cast<float>(static_cast<double>(info.frames) / static_cast<double>(rate));
            return info;
        }
        // The pad byte is not part of size: a 3-byte body at 20 puts the next header at 24.
        at = body + static_cast<size_t>(size) + (size & 1u);  // chunks are padded to even sizes
    }
    throw fail("no data chunk");
}

// ---- the null backend ----

int NullAudioBackend::OpenVoice() {
    // The lowest closed slot is reused and reset. Voice numbers are indices, so the vector never
    // shrinks.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].open) {
            voices_[i] = Voice{};
            voices_[i].open = true;
            return static_cast<int>(i);
        }
    voices_.push_back(Voice{});
    voices_.back().open = true;
    return static_cast<int>(voices_.size() - 1);
}

void NullAudioBackend::CloseVoice(int voice) {
    if (voice >= 0 && static_cast<size_t>(voice) < voices_.size()) voices_[static_cast<size_t>(voice)] = Voice{};
}

// The gate for the voice methods: unknown and closed numbers both give null. The pointer holds
// only until OpenVoice next grows the vector.
const NullAudioBackend::Voice* NullAudioBackend::Find(int voice) const {
    if (voice < 0 || static_cast<size_t>(voice) >= voices_.size()) return nullptr;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    return v.open ? &v : nullptr;
}

void NullAudioBackend::Play(int voice, const AudioClip& clip, bool loop, float volume) {
    if (!Find(voice)) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.playing = true;
    v.loop = loop;
    v.volume = Clamp01(volume);
    // Overwriting the remaining time restarts a voice that was already playing. The declared
    // length is used; no sound file is opened.
    v.remaining = clip.length();
    v.clip = clip.name();
    events_.push_back("play " + std::to_string(voice) + " " + clip.name() + (loop ? " loop" : " once"));
}

void NullAudioBackend::Stop(int voice) {
    if (!Find(voice)) return;
    voices_[static_cast<size_t>(voice)].playing = false;
    events_.push_back("stop " + std::to_string(voice));
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (!Find(voice)) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    float clamped = Clamp01(volume);
    if (clamped == v.volume) return;  // sources apply their volume every frame; only changes are worth a line
    v.volume = clamped;
    events_.push_back("volume " + std::to_string(voice) + " " + VolumeText(clamped));
}

bool NullAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

void NullAudioBackend::PlayEffect(const AudioClip& clip, float volume) {
    (void)volume;
    events_.push_back("effect " + clip.name());
}

void NullAudioBackend::SetMasterVolume(float volume) {
    master_ = Clamp01(volume);
    events_.push_back("master " + VolumeText(master_));
}

void NullAudioBackend::Advance(float seconds) {
    if (!(seconds > 0)) return;
    for (Voice& v : voices_) {
        if (!v.open || !v.playing || v.loop) continue;
        // A 2 s clip advanced by 0.5 ends on the fourth call. Running out this way records no
        // "stop" event.
        v.remaining -= seconds;
        if (v.remaining <= 0) v.playing = false;
    }
}

std::string NullAudioBackend::ClipOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->clip : std::string();
}

bool NullAudioBackend::LoopOf(int voice) const {
    const Voice* v = Find(voice);
    return v && v->loop;
}

float NullAudioBackend::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

// ---- the installed backend ----

AudioBackend& Audio::backend() {
    AudioState& s = State();
    if (!s.backend) {
        s.backend = std::make_unique<NullAudioBackend>();
        ++s.generation;
        // A new backend does not know the listener volume, so it is pushed at once; a fresh null
        // backend therefore begins its record with a "master" line.
        s.backend->SetMasterVolume(s.listenerVolume);
    }
    return *s.backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    // The previous backend is destroyed here, which invalidates references obtained from backend()
    // earlier.
    s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    ++s.generation;
    s.backend->SetMasterVolume(s.listenerVolume);
}

NullAudioBackend* Audio::recording() {
    return dynamic_cast<NullAudioBackend*>(&backend());
}

void Audio::Update(float realDeltaSeconds) {
    backend().Advance(realDeltaSeconds);
}

uint64_t Audio::generation() {
    // Forces an installation first, so the result is at least 1 and belongs to an existing
    // backend.
    backend();
    return State().generation;
}

// ---- music sources ----

MusicSource::~MusicSource() {
    // After a swap the same number may belong to another source on the new backend, so a stale
    // voice must not be closed.
    if (voice_ >= 0 && generation_ == Audio::generation()) Audio::backend().CloseVoice(voice_);
}

int MusicSource::Voice() {
    uint64_t g = Audio::generation();
    if (voice_ < 0 || generation_ != g) {
        // A failed open leaves -1 here, so the next Play tries again.
        voice_ = Audio::backend().OpenVoice();
        generation_ = g;
    }
    return voice_;
}

void MusicSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    if (voice_ >= 0 && generation_ == Audio::generation()) Audio::backend().SetVolume(voice_, volume_);
}

void MusicSource::Play() {
    if (!clip_) return;
    int v = Voice();
    if (v < 0) return;
    // Loop flag and volume are handed over here, so SetLoop on a playing source counts from its
    // next Play.
    Audio::backend().Play(v, *clip_, loop_, volume_);
}

// The voice stays open for the next Play; only the destructor gives it back.
void MusicSource::Stop() {
    if (voice_ < 0 || generation_ != Audio::generation()) return;
    Audio::backend().Stop(voice_);
}

bool MusicSource::isPlaying() const {
    if (voice_ < 0 || generation_ != Audio::generation()) return false;
    return Audio::backend().IsPlaying(voice_);
}

// ---- UI sounds and the listener ----

void UiSoundPlayer::Play(const AudioClipRef& clip, float volume) {
    // Muting stops new effects only; those already started play out.
    if (!clip || State().uiMuted) return;
    Audio::backend().PlayEffect(*clip, Clamp01(volume));
}

void UiSoundPlayer::MuteAll() {
    State().uiMuted = true;
}
void UiSoundPlayer::UnmuteAll() {
    State().uiMuted = false;
}
bool UiSoundPlayer::isMuted() {
    return State().uiMuted;
}

float AudioListener::volume() {
    return State().listenerVolume;
}

void AudioListener::SetVolume(float volume) {
    State().listenerVolume = Clamp01(volume);
    Audio::backend().SetMasterVolume(State().listenerVolume);
}

}  // namespace qf
