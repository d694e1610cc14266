// checksum.h - an image's checksums as device programmers show them.
#ifndef FUSEMILL_CHECK_CHECKSUM_H
#define FUSEMILL_CHECK_CHECKSUM_H

#include <cstddef>
#include <cstdint>
#include <ostream>

/// The sum of the bytes, modulo 65536: the checksum a programmer shows
/// after loading an image.
std::uint16_t byte_sum16(const std::uint8_t* bytes, std::size_t size);

/// The CRC-32 of the bytes (polynomial 04C11DB7, reflected, starting from
/// and ending with all bits inverted), as zip and most programmers give it.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size);

/// Writes "byte sum XXXX, CRC-32 XXXXXXXX", in uppercase as a programmer
/// shows them.
void put_checksums(std::ostream& out, const std::uint8_t* bytes, std::size_t size);

#endif
