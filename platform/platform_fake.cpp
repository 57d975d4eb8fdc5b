// platform_fake.cpp -- placeholder
