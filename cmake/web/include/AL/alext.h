// The web toolchain's OpenAL (on Web Audio) ships no alext.h. These are the OpenAL Soft extension
// names the engine's audio device refers to; at run time it asks the device which it has (the
// browser's has ALC_SOFT_pause_device and HRTF on or off, not loopback or the device clock).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <stdint.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
#define ALC_HRTF_SOFT 0x1992
#define ALC_DEVICE_LATENCY_SOFT 0x1601

typedef int64_t ALCint64SOFT;
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
typedef void (*LPALCGETINTEGER64VSOFT)(ALCdevice* device, ALCenum pname, ALsizei size,
                                       ALCint64SOFT* values);
