/*
 * Names DummyAudio as ServiceHolder's second type here, so users of AudioService.h need not
 * include it.
 */
#include "framework/audio/AudioService.h"

#include "framework/audio/DummyAudio.h"
#include "framework/services/ServiceHolder.h"

namespace Korvo::Media {

IAudioService& AudioService::Current() { return ServiceHolder<IAudioService, DummyAudio>::Get(); }

}  // namespace Korvo::Media
