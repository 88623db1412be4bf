# SPDX-License-Identifier: MIT
include $(sort $(wildcard $(BR2_EXTERNAL_LDSHIM_PATH)/package/*/*.mk))
