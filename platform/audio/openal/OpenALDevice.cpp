#include "platform/audio/openal/OpenALDevice.h"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's sound library has the core API only; it never offers the disconnect
// extension, so its query name is all that is needed here.
#include <AL/al.h>
#include <AL/alc.h>
#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif
#endif
#ifdef __linux__
#include <dlfcn.h>
#endif

#include <cstdlib>

#include <algorithm>

namespace Engine {

namespace {
const char* AlErrorText(ALenum e) {
  switch (e) {
    case AL_INVALID_NAME: return "invalid name";
    case AL_INVALID_ENUM: return "invalid enum";
    case AL_INVALID_VALUE: return "invalid value";
    case AL_INVALID_OPERATION: return "invalid operation";
    case AL_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
  }
}
// OpenAL takes no pitch of 0; a held voice is paused instead, so the smallest positive
// value only ever reaches a voice that is not heard moving anyway.
constexpr float kMinAlPitch = 1e-3f;
// OpenAL refuses an offset at or past the end of the buffer; the last frame is the latest
// place a voice can start or be moved to.
float LastOffset(const AudioClip& clip, float seconds) {
  float last = static_cast<float>(std::max(0, clip.Samples() - 1)) / static_cast<float>(clip.Frequency());
  return std::clamp(seconds, 0.0f, last);
}
// Buffers of clips nobody holds any more are looked for this often (frames).
constexpr unsigned kPurgeInterval = 120;
}  // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::Open(const char* deviceName, std::string& error) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (!device) {
    error = deviceName ? "OpenAL cannot open the output device '" + std::string(deviceName) + "'"
                       : "OpenAL cannot open the default output device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    error = "OpenAL cannot create a context on the output device";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  std::unique_ptr<OpenALDevice> out(new OpenALDevice(device, context));
  if (out->slots_.empty()) {
    error = "OpenAL offers no sources on the output device";
    return nullptr;
  }
  return out;
}

OpenALDevice::OpenALDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
  if (const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
  canDetectDisconnect_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
  alGetError();
  slots_.reserve(kMaxAudioVoices);
  for (int i = 0; i < kMaxAudioVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;  // fewer voices than asked for still work
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    Slot s;
    s.source = source;
    slots_.push_back(s);
  }
  alGetError();
}

OpenALDevice::~OpenALDevice() {
  MakeCurrent();
  for (auto& s : slots_) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    alDeleteSources(1, &s.source);
  }
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenALDevice::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

OpenALDevice::Slot* OpenALDevice::Find(VoiceHandle h) {
  if (h == 0) return nullptr;
  for (auto& s : slots_)
    if (s.handle == h) return &s;
  return nullptr;
}

const OpenALDevice::Slot* OpenALDevice::Find(VoiceHandle h) const {
  return const_cast<OpenALDevice*>(this)->Find(h);
}

bool OpenALDevice::Sounding(const Slot& s) const {
  if (s.handle == 0) return false;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(s.source, AL_SOURCE_STATE, &state);
  // A voice held before it began sits in the initial state until released.
  return state == AL_PLAYING || state == AL_PAUSED || (state == AL_INITIAL && s.held);
}

void OpenALDevice::Release(Slot& s) {
  // Rewinding leaves the source in its initial state, which is how a voice that is held
  // from its start is told apart from one that has finished.
  alSourceRewind(s.source);
  alSourcei(s.source, AL_BUFFER, 0);
  s.handle = 0;
  s.clip.reset();
  s.held = false;
}

int OpenALDevice::FreeVoices() const {
  int free = 0;
  for (auto& s : slots_)
    if (!Sounding(s)) ++free;
  return free;
}

ALuint OpenALDevice::BufferFor(const AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.id;
  if (!clip->HasSamples()) {
    error_ = std::string("no samples for '") + clip->Name() + "': they were given up to an earlier sound device";
    return 0;
  }
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (ALenum e = alGetError(); e != AL_NO_ERROR) {
    error_ = std::string("no buffer for '") + clip->Name() + "': " + AlErrorText(e);
    return 0;
  }
  std::span<const int16_t> pcm = clip->Pcm16();
  ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->Frequency());
  if (ALenum e = alGetError(); e != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    error_ = std::string("cannot upload '") + clip->Name() + "': " + AlErrorText(e);
    return 0;
  }
  buffers_.emplace(clip.get(), Buffer{clip, id});
  // The buffer holds its own copy now.
  clip->DisposeSamples();
  return id;
}

void OpenALDevice::PurgeBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // Only this cache holds the clip: no source plays it and nobody can ask for it again.
    if (it->second.clip.use_count() == 1) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  alGetError();
}

void OpenALDevice::Apply(Slot& s, const VoiceParams& p) {
  alSourcef(s.source, AL_GAIN, std::max(0.0f, p.gain));
  alSourcef(s.source, AL_PITCH, std::max(kMinAlPitch, p.pitch));
  alSourcei(s.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

VoiceHandle OpenALDevice::Start(const AudioClipPtr& clip, const VoiceParams& params, float offsetSeconds) {
  if (!clip) {
    error_ = "no clip to play";
    return 0;
  }
  MakeCurrent();
  Slot* slot = nullptr;
  for (auto& s : slots_)
    if (!Sounding(s)) {
      slot = &s;
      break;
    }
  if (!slot) {
    error_ = "all voices are busy";
    return 0;
  }
  Release(*slot);
  ALuint buffer = BufferFor(clip);
  if (!buffer) return 0;
  alGetError();
  alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
  Apply(*slot, params);
  slot->pendingOffset = LastOffset(*clip, offsetSeconds);
  alSourcef(slot->source, AL_SEC_OFFSET, slot->pendingOffset);
  slot->held = params.paused;
  if (!params.paused) alSourcePlay(slot->source);
  if (ALenum e = alGetError(); e != AL_NO_ERROR) {
    error_ = std::string("cannot start '") + clip->Name() + "': " + AlErrorText(e);
    Release(*slot);
    return 0;
  }
  slot->handle = nextHandle_++;
  slot->clip = clip;
  return slot->handle;
}

void OpenALDevice::Set(VoiceHandle voice, const VoiceParams& params) {
  Slot* s = Find(voice);
  if (!s || !Sounding(*s)) return;
  Apply(*s, params);
  if (params.paused && !s->held) {
    s->held = true;
    alSourcePause(s->source);
  } else if (!params.paused && s->held) {
    s->held = false;
    alSourcePlay(s->source);  // resumes a paused source, starts one held from the start
  }
  alGetError();
}

void OpenALDevice::Stop(VoiceHandle voice) {
  if (Slot* s = Find(voice)) {
    MakeCurrent();
    Release(*s);
  }
}

bool OpenALDevice::IsActive(VoiceHandle voice) const {
  const Slot* s = Find(voice);
  return s && Sounding(*s);
}

float OpenALDevice::Position(VoiceHandle voice) const {
  const Slot* s = Find(voice);
  if (!s || !Sounding(*s)) return 0.0f;
  ALint state = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  if (state == AL_INITIAL) return s->pendingOffset;
  ALfloat seconds = 0.0f;
  alGetSourcef(s->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALDevice::SetPosition(VoiceHandle voice, float seconds) {
  Slot* s = Find(voice);
  if (!s || !Sounding(*s)) return;
  s->pendingOffset = LastOffset(*s->clip, seconds);
  alSourcef(s->source, AL_SEC_OFFSET, s->pendingOffset);
  alGetError();
}

void OpenALDevice::SetMasterGain(float gain) {
  MakeCurrent();
  alListenerf(AL_GAIN, std::max(0.0f, gain));
}

bool OpenALDevice::Update() {
  MakeCurrent();
  if (canDetectDisconnect_) {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (connected != ALC_TRUE) {
      error_ = "the output device was disconnected";
      return false;
    }
  }
  for (auto& s : slots_)
    if (s.handle && !Sounding(s)) Release(s);
  if (++updates_ % kPurgeInterval == 0) PurgeBuffers();
  alGetError();
  return true;
}

namespace {
#ifdef __linux__
// ALSA's error handler type: file, line, function, error number, then a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// While OpenAL probes its outputs, ALSA prints "ALSA lib ..." lines to stderr for every
// card it cannot open. The library is reached at run time, when it is there at all, so
// the game needs no link to it; the handle stays open for the handler to stay valid.
void QuietAlsa() {
#ifdef __linux__
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return true;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
    return true;
  }();
  (void)done;
#endif  // elsewhere (the browser) there is no ALSA to quieten
}
}  // namespace

std::unique_ptr<IAudioDevice> MakeOpenALDevice(const char* deviceName) {
  // The libraries report a missing device on their own too; our one warning says it
  // already. A developer who wants OpenAL's log sets ALSOFT_LOGLEVEL themselves.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  QuietAlsa();
  std::string error;
  auto device = OpenALDevice::Open(deviceName, error);
  if (!device) {
    SetAudioDeviceOpenError(error);
    return nullptr;
  }
  return device;
}

}  // namespace Engine
