// No sound device: opening one fails as winmm fails on a machine without a sound card,
// and the game plays on in silence. The other calls see no open device.
#include <windows.h>

#include <mmsystem.h>

extern "C" {

MMRESULT waveOutOpen(LPHWAVEOUT device, UINT, LPCWAVEFORMATEX, DWORD_PTR, DWORD_PTR, DWORD) {
    if (device == nullptr) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NODRIVER;
}

MMRESULT waveOutWrite(HWAVEOUT, LPWAVEHDR, UINT) { return MMSYSERR_INVALHANDLE; }
MMRESULT waveOutReset(HWAVEOUT) { return MMSYSERR_INVALHANDLE; }
MMRESULT waveOutClose(HWAVEOUT) { return MMSYSERR_INVALHANDLE; }

}  // extern "C"
