/*
 * Checks the registry calls against a store that the tests fill directly through setRegistryValue.
 * Each test starts with one value, Angle, under one key, opens that key through the public call
 * and queries it. Covered are name matching, how errors are told apart, the size and buffer rules
 * of a query, and injected faults. The store and the faults live outside the fixture, so both are
 * reset around each test.
 */
#include "coredll/registry/Registry.h"
#include "coredll/user/Reset.h"

#include "machine/Faults.h"

#include <gtest/gtest.h>

namespace {

const std::u16string kRotation = u"System\\GDI\\Rotation";

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        coredll::resetWindowSystem();
        machine::clearFaults();
        // The value is stored as raw bytes, lowest first, so {90, 0, 0, 0} reads back as the DWORD
        // 90.
        coredll::setRegistryValue(HKEY_LOCAL_MACHINE, kRotation, u"Angle", REG_DWORD,
                                  {90, 0, 0, 0});
    }
    void TearDown() override {
        machine::clearFaults();
        coredll::resetWindowSystem();
    }
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. A
    // failed open is reported, and the caller carries on with whatever key holds.
    HKEY open() {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRotation.c_str(), 0, 0, &key), ERROR_SUCCESS);
        return key;
    }
};

TEST_F(RegistryTest, ReadsADwordValueIgnoringCaseOfKeyAndName) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\gdi\\rotation", 0, 0, &key),
              ERROR_SUCCESS);
    DWORD value = 0, type = 0, size = sizeof(value);
    EXPECT_EQ(
        RegQueryValueExW(key, u"ANGLE", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 90u);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed key is no longer valid, either for a second close or for a query.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(key, u"Angle", nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, OpeningReportsMissingKeysAndBadArguments) {
    // Starts as a non-null value so that the null check after the failed open proves the call
    // cleared it.
    HKEY key = reinterpret_cast<HKEY>(0x1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\Nothing", 0, 0, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kRotation.c_str(), 0, 0, &key),
              ERROR_FILE_NOT_FOUND);
    // "System\GD" is a prefix of a key's name but not a key.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\GD", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    // An unknown root handle is reported as such, and not as a missing key.
    EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(0x7777), u"System", 0, 0, &key),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System", 0, 0, nullptr), ERROR_INVALID_PARAMETER);

    // A parent exists because a key below it does; keys open relative to an opened key.
    HKEY system = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System", 0, 0, &system), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(system, u"GDI\\Rotation", 0, 0, &key), ERROR_SUCCESS);
    DWORD size = 0;
    // A null buffer with a size pointer only asks how large the value is, and succeeds.
    EXPECT_EQ(RegQueryValueExW(key, u"Angle", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);
    RegCloseKey(system);
}

TEST_F(RegistryTest, QueryingValuesOfAnyTypeAndSize) {
    // "90" with its terminator as 16-bit characters: three units of two bytes, hence the reported
    // size of 6.
    coredll::setRegistryValue(HKEY_LOCAL_MACHINE, kRotation, u"Text", REG_SZ,
                              {'9', 0, '0', 0, 0, 0});
    coredll::setRegistryValue(HKEY_LOCAL_MACHINE, kRotation, u"Short", REG_BINARY, {7, 1});
    coredll::setRegistryValue(HKEY_LOCAL_MACHINE, kRotation, u"Empty", REG_DWORD, {});
    HKEY key = open();

    struct Case {
        const char16_t* name;
        DWORD bufferSize;
        LONG result;
        // The full size of the value when it is found, even if the buffer was too small. For a
        // missing value the caller's number stays as it was.
        DWORD reportedSize;
        DWORD value; // buffer contents afterwards, starting from 0xAAAAAAAA
    };
    // Data is copied whole or not at all, and the stored size counts rather than the type. "Short"
    // puts bytes 7 and 1 over the two lowest bytes of 0xAAAAAAAA, giving 0xAAAA0107, while "Empty"
    // is a REG_DWORD with no bytes and leaves the buffer alone.
    const Case cases[] = {
        {u"Text", 4, ERROR_MORE_DATA, 6, 0xAAAAAAAA}, // too small: nothing is written
        {u"Short", 4, ERROR_SUCCESS, 2, 0xAAAA0107},
        {u"Empty", 4, ERROR_SUCCESS, 0, 0xAAAAAAAA},
        {u"Angle", 3, ERROR_MORE_DATA, 4, 0xAAAAAAAA},
        {u"Angle", 0, ERROR_MORE_DATA, 4, 0xAAAAAAAA},
        {u"Missing", 4, ERROR_FILE_NOT_FOUND, 4, 0xAAAAAAAA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        DWORD value = 0xAAAAAAAA, size = c.bufferSize;
        EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, nullptr, reinterpret_cast<LPBYTE>(&value),
                                   &size),
                  c.result);
        EXPECT_EQ(size, c.reportedSize);
        EXPECT_EQ(value, c.value);
    }

    DWORD value, reserved = 0;
    // A buffer without a size is refused, since the call could not know how much room there is.
    EXPECT_EQ(RegQueryValueExW(key, u"Angle", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value),
                               nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Angle", &reserved, nullptr, reinterpret_cast<LPBYTE>(&value),
                               &size),
              ERROR_INVALID_PARAMETER);

    // The key stays open across the deletion, and the next query must already miss the value, so
    // an open key is no snapshot. The lower-case name shows that deletion ignores case too.
    coredll::deleteRegistryValue(HKEY_LOCAL_MACHINE, kRotation, u"angle");
    EXPECT_EQ(
        RegQueryValueExW(key, u"Angle", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size),
        ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, InjectedFaultsFailLikeAMissingKeyOrValue) {
    // The count of 1 makes just the next open fail, which is why open() succeeds a few lines
    // below.
    machine::failCall(machine::FaultableCall::RegOpenKeyExW, 1);
    HKEY key = reinterpret_cast<HKEY>(0x1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRotation.c_str(), 0, 0, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    key = open();

    // Armed only after the key is open. The same query is then repeated with the same size
    // variable, so the failed call must also have left enough room in it for the second one to
    // succeed.
    machine::failCall(machine::FaultableCall::RegQueryValueExW, 1);
    DWORD value = 0, size = 4;
    EXPECT_EQ(
        RegQueryValueExW(key, u"Angle", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size),
        ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(
        RegQueryValueExW(key, u"Angle", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

} // namespace
