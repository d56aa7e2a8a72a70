#pragma once

// The VST2 bank header that JUCE's VST3 wrapper writes in front of its state when the VST3 build
// replaces the VST2 build (JUCE_VST3_CAN_REPLACE_VST2), so that a host can hand state over between
// the two. FST has no such header. The layout is the bank chunk's: big-endian 32-bit fields, then
// 128 reserved bytes, then the chunk's size and data. JUCE includes this inside its own namespace
// after declaring AEffect, so it must not pull in the FST headers.

struct fxProgram
{
    int chunkMagic;  // 'CcnK'
    int byteSize;
    int fxMagic;     // 'FxCk' or 'FPCh'
    int version;
    int fxID;
    int fxVersion;
    int numParams;
    char prgName[28];

    union
    {
        float params[1];
        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    int chunkMagic;  // 'CcnK'
    int byteSize;
    int fxMagic;     // 'FxBk' or 'FBCh'
    int version;
    int fxID;
    int fxVersion;
    int numPrograms;
    int currentProgram;
    char future[124];

    union
    {
        fxProgram programs[1];
        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};
