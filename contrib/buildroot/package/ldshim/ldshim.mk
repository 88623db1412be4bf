################################################################################
#
# ldshim
#
################################################################################

# The checkout this tree stands in, less its build directories (.gitignore's);
# tools/make_release.sh writes a release's version and download location in
# place of these lines.
LDSHIM_SITE = $(BR2_EXTERNAL_LDSHIM_PATH)/../..
LDSHIM_SITE_METHOD = local
LDSHIM_OVERRIDE_SRCDIR_RSYNC_EXCLUSIONS = --exclude=/build --exclude=/dist
LDSHIM_LICENSE = MIT
LDSHIM_LICENSE_FILES = LICENSE
LDSHIM_INSTALL_STAGING = YES

ifeq ($(BR2_PACKAGE_LDSHIM_C99_FUNCTIONS),y)
LDSHIM_CONF_OPTS += -DLDSHIM_C99_FUNCTIONS=ON
else
LDSHIM_CONF_OPTS += -DLDSHIM_C99_FUNCTIONS=OFF
endif

$(eval $(cmake-package))
