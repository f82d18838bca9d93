// The CPU-card, e-purse and DES exports, written out, in the built library.
#include <gtest/gtest.h>

#include <string>

#include "common/module/module.h"

namespace {

constexpr const char* kCpuCardExports[] = {
    // DES and text utilities.
    "des_key", "des_enc", "des_dec", "ic_encrypt", "ic_decrypt", "asc_hex", "hex_asc", "asc_asc",
    // APDU engine and card commands.
    "Init_CPUCard", "chk_cpu", "coolrst_cpu", "warmrst_cpu", "coolrst_cpu_mod", "warmrst_cpu_mod", "CoolRst", "WarmRst",
    "cpu_apdu1", "cpu_apdu2", "cpu_apdu3", "cpu_apdu4", "cpu_apdu1_mod", "cpu_apdu2_mod", "cpu_apdu3_mod",
    "cpu_apdu4_mod", "MCU_SoftWare_Ver", "PC_SoftWare_Ver", "Verify_PIN", "Get_Challenge", "Erase_MF",
    "Select_File_FID", "Select_File_Name", "Create_DF_File", "Create_Key_File", "Create_Binary_File",
    "Create_Fixed_RecordFile", "Create_Var_RecordFile", "Create_Cyc_RecordFile", "Create_eBankBook_File",
    "Update_Binary", "Read_Binary", "Update_Fixed_Record", "Update_Var_Record", "Read_Fixed_Record", "Read_Cyc_Record",
    "Read_Var_Record", "Append_Cyc_Record",
    // Secure messaging, authentication and keys.
    "Ext_Authen", "Inter_Authen", "Load_MF_MainKey", "Load_Key", "Update_Key",
    // E-purse.
    "Get_Balance", "Loading", "PurCash", "Get_Trade_Proof"};

TEST(CpuCardExportsTest, EveryNameIsDefined) {
  std::string error;
  auto library = korvan::module::Module::Open(OSTREL_LIBRARY, &error);
  ASSERT_TRUE(library) << error;
  for (const char* name : kCpuCardExports) EXPECT_NE(library->Symbol(name), nullptr) << name;
}

}  // namespace
